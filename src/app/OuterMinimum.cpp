/*
 * Keeps a window's outer size at or above a design minimum, while the work area of a screen too
 * small for it wins. ApplyOuterMinimum turns the outer minimum into a client minimum using the
 * current frame margins. It then shrinks and moves the frame through FittedFrame. ApplyWhenExposed
 * reruns such a step on every expose event, through a filter object parented to the window.
 */
#include "OuterMinimum.h"

#include "ScreenPlacement.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

class TExposeWatch : public QObject {
public:
    TExposeWatch(QObject *parent, std::function<void()> apply)
        : QObject(parent)
        , FApply(std::move(apply)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Expose)
            FApply();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> FApply;
};

} // namespace

QRect FittedFrame(const QRect &frame, QSize outerMinimum, const QRect &workArea) {
    if (workArea.isEmpty())
        return frame;
    QRect fitted = frame;
    if (outerMinimum.width() > workArea.width()) {
        fitted.setLeft(workArea.left());
        fitted.setWidth(workArea.width());
    }
    if (outerMinimum.height() > workArea.height()) {
        fitted.setTop(workArea.top());
        fitted.setHeight(workArea.height());
    }
    return fitted;
}

void ApplyOuterMinimum(QWidget *window, QSize outerMinimum) {
    const QRect frame = window->frameGeometry();
    // The margins are the frame's extra size over the client area. For example, a 543x624 outer
    // minimum with 16x39 of frame gives a client minimum of 527x585.
    const QSize margins = frame.size() - window->size();
    const QRect workArea = window->screen() ? window->screen()->availableGeometry() : QRect();
    const QSize before = window->minimumSize();
    const QSize outer = workArea.isEmpty() ? outerMinimum : outerMinimum.boundedTo(workArea.size());
    const QSize minimum = (outer - margins).expandedTo(QSize(0, 0));
    if (minimum != before) {
        window->setMinimumSize(minimum);
        // Only when the new minimum is no larger in either direction do the sides that sat exactly
        // at the old minimum follow it down. A side the user made larger keeps its size.
        if (window->isVisible() && !window->isMaximized() && !window->isFullScreen() &&
            minimum.boundedTo(before) == minimum)
            window->resize(window->width() == before.width() ? minimum.width() : window->width(),
                           window->height() == before.height() ? minimum.height()
                                                               : window->height());
    }
    if (window->isMaximized() || window->isFullScreen())
        return;
    // On a screen too small for the design the whole window, its buttons at the bottom included,
    // stays within the work area.
    const QRect now = window->frameGeometry();
    const QRect fitted = FittedFrame(now, outerMinimum, workArea);
    if (fitted.size() != now.size())
        window->resize((fitted.size() - margins).expandedTo(minimum));
    // Moved only once it is on the screen: before, the window manager places the frame itself.
    const QWindow *handle = window->windowHandle();
    if (fitted.topLeft() != now.topLeft() && handle && handle->isExposed() &&
        WindowPositionsKnown())
        window->move(fitted.topLeft());
}

void ApplyWhenExposed(QWidget *window, std::function<void()> apply) {
    window->windowHandle()->installEventFilter(new TExposeWatch(window, std::move(apply)));
}
