#pragma once

#include <QObject>

#include <vector>

class QLabel;
class QWidget;

// Keeps the legend readable on a dark palette. The legend labels are written in the plot's
// colours, which are how a file is found on the plot, so they keep them; on a dark window
// background most of them would all but vanish. There each label gets a ground of its own,
// white or black, whichever stands out more from its colour (at least 4.5 : 1 for all eight).
// On a light background the labels stay as designed, on the window's own ground.
class TLegendGround : public QObject {
    Q_OBJECT

public:
    // Watches `window` for palette and style changes. The labels must live as long as it.
    TLegendGround(QWidget *window, std::vector<QLabel *> labels);

    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *FWindow;
    std::vector<QLabel *> FLabels;
};
