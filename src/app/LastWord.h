#pragma once

#include "SettingsFile.h"

#include <QObject>

#include <memory>
#include <mutex>

class QWidget;

// Keeps the window's placement ready for a save from another thread (the last word said when
// the program must end while its event loop is busy, see SetLastWord): the seven values are taken
// whenever the window is shown, moved, resized or changes state, and the last word writes them
// with the choices the Close button saves too (TRegistryInteger::PublishedIntegers).
// Lives as long as the window; the last word goes with it.
class TLastWordPlacement : public QObject {
    Q_OBJECT

public:
    explicit TLastWordPlacement(QWidget *window);
    ~TLastWordPlacement() override;
    Q_DISABLE_COPY_MOVE(TLastWordPlacement)

    // The values the last word would write now.
    TSettingsIntegers values() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TCopy {
        std::mutex Mutex;
        TSettingsIntegers Values;
    };
    void Take();

    QWidget *FWindow;
    std::shared_ptr<TCopy> FCopy; // shared with the last word, which may outlive this object
};
