#pragma once

#include <QString>

#include <functional>

class QWidget;

// Errors never cross Qt's event loop: every event handler of the window runs through
// RunHandler, which shows an error that leaves it in a message box and lets the program go on.

// The title of the box: the executable's file name up to its first dot, with every letter after
// the first in lower case ("MORVELIN.EXE" gives "Morvelin").
QString ApplicationTitle(const QString &executableFileName);

// The text of the box: a full stop is appended unless the text ends in one, or in a character
// of a lower code (a space, for example).
QString ErrorBoxText(const QString &message);

// Shows `message` in a critical message box over `window`, with an OK button, and returns when
// it is closed; `fileName`, the file that failed, stands below the message when given. There is
// never more than one such box: while one is open, another message is dropped (the box stands for
// the failure that is still there).
void ShowErrorBox(QWidget *window, const QString &message, const QString &fileName = {});
// Whether an error box is open.
bool ErrorBoxOpen();

// Runs `handler`; an exception it throws is shown by ShowErrorBox.
void RunHandler(QWidget *window, const std::function<void()> &handler);
