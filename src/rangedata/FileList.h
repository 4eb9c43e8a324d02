#pragma once

#include <QString>
#include <QStringList>

// The file set's text form: names joined by "|". Only "|" separates names; spaces are part of a
// name, and empty names and duplicates are kept. A name holding "|" or a double quote is written
// in double quotes with inner quotes doubled, so that every name survives the round trip.

inline constexpr QChar FileListDelimiter = u'|';

QString FileListText(const QStringList &names);

// The empty text gives the empty list; a text ending in "|" gives a last, empty name.
QStringList SplitFileList(const QString &text);
