#pragma once

#include <QImage>
#include <QWidget>

// The plot's image control: shows the bitmap of the last reload at its top-left corner, with a
// cross-hair cursor, and reports the mouse in image pixels.
class TPolarImage : public QWidget {
    Q_OBJECT

public:
    explicit TPolarImage(QWidget *parent = nullptr);

    const QImage &picture() const { return FPicture; }
    void setPicture(QImage picture);

Q_SIGNALS:
    void MouseMove(int x, int y);
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QImage FPicture;
};
