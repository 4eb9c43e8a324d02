#include "RegistryFormInfo.h"

#include "ScreenPlacement.h"

#include <algorithm>

namespace {
constexpr qint32 FormStateNormal = 0;
constexpr qint32 FormStateMinimised = 1;
constexpr qint32 FormStateMaximised = 2;

// A window minimised from the maximised state has both flags; it is minimised now. Full
// screen is the nearest thing to maximised.
qint32 FormState(const QWidget &window) {
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized)
        return FormStateMinimised;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return FormStateMaximised;
    return FormStateNormal;
}

std::unique_ptr<TRegistryInteger> MakeInteger(const char *name, qint32 defaultValue) {
    return std::make_unique<TRegistryInteger>(QString::fromLatin1(name), defaultValue);
}
} // namespace

// Created one after the other in this order, which is also the order they are saved in.
TRegistryFormInfo::TRegistryFormInfo(QWidget *window)
    : FWindow(window)
    , FFormState(MakeInteger("FormState", FormState(*window)))
    , FFormLeft(MakeInteger("FormLeft", window->x()))
    , FFormTop(MakeInteger("FormTop", window->y()))
    , FFormWidth(MakeInteger("FormWidth", window->frameGeometry().width()))
    , FFormHeight(MakeInteger("FormHeight", window->frameGeometry().height()))
    , FFormClientWidth(MakeInteger("FormClientWidth", window->width()))
    , FFormClientHeight(MakeInteger("FormClientHeight", window->height())) {}

TRegistryFormInfo::~TRegistryFormInfo() {
    // One save of all seven: saved one by one, a kill or another instance could leave some new
    // and some old. Freed afterwards, they have nothing left to save.
    Save();
}

void TRegistryFormInfo::Save() {
    CopyFromWindow();
    TRegistryInteger::SaveValues({FFormState.get(), FFormLeft.get(), FFormTop.get(),
                                  FFormWidth.get(), FFormHeight.get(), FFormClientWidth.get(),
                                  FFormClientHeight.get()});
}

TSettingsIntegers TRegistryFormInfo::Placement(const QWidget &window) {
    const QRect frame = window.frameGeometry();
    return {{QStringLiteral("FormState"), FormState(window)},
            {QStringLiteral("FormLeft"), window.x()},
            {QStringLiteral("FormTop"), window.y()},
            {QStringLiteral("FormWidth"), frame.width()},
            {QStringLiteral("FormHeight"), frame.height()},
            {QStringLiteral("FormClientWidth"), window.width()},
            {QStringLiteral("FormClientHeight"), window.height()}};
}

void TRegistryFormInfo::CopyFromWindow() {
    if (!FWindow)
        return;
    const QRect frame = FWindow->frameGeometry();
    FFormState->Value = FormState(*FWindow);
    // Where the position is not known, the saved one stays, for a session that can use it.
    if (WindowPositionsKnown()) {
        FFormLeft->Value = FWindow->x();
        FFormTop->Value = FWindow->y();
    }
    FFormWidth->Value = frame.width();
    FFormHeight->Value = frame.height();
    FFormClientWidth->Value = FWindow->width();
    FFormClientHeight->Value = FWindow->height();
}

void TRegistryFormInfo::RestorePosition() {
    if (!FWindow)
        return;
    // Positions are the outer frame's; a window not yet created has no frame, and Qt then places
    // its frame, once the window manager adds one, where it was moved.
    // A stored value may be anything; one farther than any desktop reaches is off every screen
    // all the same, and kept within reach the rectangle's edges cannot overflow.
    constexpr int FarAway = 1 << 24;
    const QRect frame(QPoint(std::clamp(FFormLeft->Value, -FarAway, FarAway),
                             std::clamp(FFormTop->Value, -FarAway, FarAway)),
                      FWindow->frameGeometry().size());
    const QPoint position = PlaceOnScreen(frame, TitleBarHeight(*FWindow), AvailableScreenAreas());
    FWindow->move(position.x(), FWindow->y());
    FWindow->move(position);
}
