#pragma once

#include <QWidget>

// The style's focus frame over a widget that draws no focus of its own (the plot's image), shown
// while that widget has the keyboard focus. It lies over the widget's edge and lets the mouse
// through, so the widget's own pixels and events are as before: the frame is drawn in a band of
// EdgeWidth() pixels along the edge, and nothing inside it.
class TFocusRing : public QWidget {
    Q_OBJECT

public:
    explicit TFocusRing(QWidget *target);

    int EdgeWidth() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Follow();

    QWidget *FTarget;
};
