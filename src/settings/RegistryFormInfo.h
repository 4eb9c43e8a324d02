#pragma once

#include "RegistryInteger.h"

#include <QPointer>
#include <QWidget>

#include <memory>

// Remembers where a top-level window was and how big it was, as seven integers in the
// program's settings key: "FormState" (0 normal, 1 minimised, 2 maximised), "FormLeft",
// "FormTop" (frame position), "FormWidth", "FormHeight" (frame size), "FormClientWidth",
// "FormClientHeight". Only the position is ever applied again; size and state are kept for
// the record. Where the window system does not tell positions (Wayland), the saved left and top
// are kept as they were.
class TRegistryFormInfo {
public:
    // Loads the saved values, with the current ones of `window` (not null) as defaults. It is not
    // owned; if it is gone by the time this object is destroyed, the loaded values are saved.
    explicit TRegistryFormInfo(QWidget *window);
    // Stores the window's current placement.
    ~TRegistryFormInfo();
    Q_DISABLE_COPY_MOVE(TRegistryFormInfo)

    // Moves the window's outer frame to the saved left edge, then to the saved top edge. Called
    // before the window is first shown, so that the frame lands there (see PlaceOnScreen for a
    // position whose title bar would be on no screen).
    void RestorePosition();
    // Stores the window's current placement now, the seven values in one save (also done on
    // destruction).
    void Save();

    // The seven values of `window`'s placement as it is now, named and in the order they are
    // saved in.
    static TSettingsIntegers Placement(const QWidget &window);

private:
    void CopyFromWindow();

    QPointer<QWidget> FWindow;
    std::unique_ptr<TRegistryInteger> FFormState;
    std::unique_ptr<TRegistryInteger> FFormLeft;
    std::unique_ptr<TRegistryInteger> FFormTop;
    std::unique_ptr<TRegistryInteger> FFormWidth;
    std::unique_ptr<TRegistryInteger> FFormHeight;
    std::unique_ptr<TRegistryInteger> FFormClientWidth;
    std::unique_ptr<TRegistryInteger> FFormClientHeight;
};
