#include "LastWord.h"

#include "RegistryFormInfo.h"
#include "RegistryInteger.h"
#include "RegistryVariable.h"
#include "SettingsLocation.h"
#include "SignalBridge.h"

#include <QEvent>
#include <QWidget>

namespace {
// How long the last word waits for a save of the main thread to end: it must not be what keeps
// the program from ending.
constexpr int SaveWaitMs = 500;
} // namespace

TLastWordPlacement::TLastWordPlacement(QWidget *window)
    : QObject(window)
    , FWindow(window)
    , FCopy(std::make_shared<TCopy>()) {
    // The key as it is now: the globals are fixed before any window exists.
    const TRegistryRoot root = SettingsRoot;
    const QString maker = MakerSegment;
    const QString application = ExecutableBaseName;
    SetLastWord([copy = FCopy, root, maker, application] {
        // What the Close button saves: the choices as they stand, and the placement.
        TSettingsIntegers values = TRegistryInteger::PublishedIntegers();
        {
            const std::lock_guard lock(copy->Mutex);
            for (const auto &placed : copy->Values) {
                values.removeIf(
                    [&placed](const auto &value) { return value.first == placed.first; });
                values.append(placed);
            }
        }
        if (!values.isEmpty() && !application.isEmpty())
            WriteKeyIntegers(root, maker, application, values, SaveWaitMs);
    });
    window->installEventFilter(this);
    Take();
}

TLastWordPlacement::~TLastWordPlacement() {
    SetLastWord({});
}

TSettingsIntegers TLastWordPlacement::values() const {
    const std::lock_guard lock(FCopy->Mutex);
    return FCopy->Values;
}

bool TLastWordPlacement::eventFilter(QObject *watched, QEvent *event) {
    if (watched == FWindow) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
            Take();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TLastWordPlacement::Take() {
    TSettingsIntegers values = TRegistryFormInfo::Placement(*FWindow);
    const std::lock_guard lock(FCopy->Mutex);
    FCopy->Values = std::move(values);
}
