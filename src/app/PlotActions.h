#pragma once

#include <QImage>
#include <QKeySequence>
#include <QObject>

class QAction;
class QPrinter;
class TFormVireon;
class TPolarImage;
class TRecentMenu;

// The window's actions beyond its controls, reached through standard shortcuts and the plot's
// context menu: open a file set, copy, save and print the plot's picture, close the window. The
// plot takes keyboard focus, and Shift+F10 or the Menu key opens its menu there.
class TPlotActions : public QObject {
    Q_OBJECT

public:
    TPlotActions(TFormVireon *form, TPolarImage *plot);

    QAction *OpenAction = nullptr;
    QAction *CopyAction = nullptr; // only while the plot is shown
    QAction *SaveAction = nullptr;
    QAction *PrintAction = nullptr;
    QAction *QuitAction = nullptr;
    QAction *CloseAction = nullptr;
    TRecentMenu *Recent = nullptr; // the recent sets and the dialogs' last folders

    // The picture that is copied and saved as PNG: the plot as shown, with its legend captions;
    // null before the first plot.
    QImage Picture() const;

    // Writes the picture to `fileName`, PNG or SVG by its suffix, or the outlines on the ground,
    // GeoJSON or KML, which need the site; throws with the reason.
    void SavePlot(const QString &fileName) const;
    // Draws the picture on `printer`'s page, scaled to fit. A PDF file is written whole or not at
    // all; throws with the reason when it cannot be.
    void PrintPlot(QPrinter &printer) const;

    // The folder the Open dialog starts in: the one last opened from while it exists, else the
    // first listed file's, else the current folder.
    QString OpenFolder() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Open();
    void CopyPlot();
    void SavePlotAs();
    void Print();
    void Guarded(void (TPlotActions::*handler)());
    QAction *MakeAction(const QString &text, QKeySequence::StandardKey key,
                        void (TPlotActions::*handler)());

    TFormVireon *FForm;
    TPolarImage *FPlot;
};
