#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

// A window that another program can drag files from, as a file manager does: a mouse press on it
// starts a copy drag of its URLs over the display's real drag-and-drop protocol, and how the drag
// ended is written to standard output ("drop action: copy" or "drop action: refused").
class TDragSource : public QWidget {
    Q_OBJECT

public:
    explicit TDragSource(const QList<QUrl> &urls, QWidget *parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QUrl> FUrls;
};
