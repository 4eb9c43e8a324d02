#include "OuterMinimum.h"

#include <QWidget>

void ApplyOuterMinimum(QWidget *window, QSize outerMinimum) {
    const QSize frame = window->frameGeometry().size() - window->size();
    const QSize before = window->minimumSize();
    const QSize minimum = outerMinimum - frame;
    if (minimum == before)
        return;
    window->setMinimumSize(minimum);
    if (window->isVisible() && !window->isMaximized() && !window->isFullScreen() &&
        minimum.boundedTo(before) == minimum)
        window->resize(window->width() == before.width() ? minimum.width() : window->width(),
                       window->height() == before.height() ? minimum.height() : window->height());
}
