#include "DesktopIdentity.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

QString DesktopId() {
    return QStringLiteral(VIREON_DESKTOP_ID);
}

namespace {

// The icon made only when something first asks for it: looking the name up in the icon theme
// reads the theme's index, and the built-in sizes are decoded as they are added. A window
// system that never shows the icon, or shows it later, does not wait for that at start-up.
class TDeferredIconEngine : public QIconEngine {
public:
    explicit TDeferredIconEngine(std::function<QIcon()> make)
        : FMake(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
    QIconEngine *clone() const override { return new TDeferredIconEngine(*this); }

private:
    const QIcon &icon() {
        if (!FIcon)
            FIcon = FMake();
        return *FIcon;
    }

    std::function<QIcon()> FMake;
    std::optional<QIcon> FIcon;
};

// The same sizes as the hicolor icons that an install puts in place.
constexpr std::array BundledSizes{16, 22, 24, 32, 48, 64, 128, 256};

QString BundledFile(int size) {
    return QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(DesktopId());
}

QIcon MadeProgramIcon() {
    QIcon bundled;
    for (const int size : BundledSizes)
        bundled.addFile(BundledFile(size), QSize(size, size));
    return QIcon::fromTheme(DesktopId(), bundled);
}

// The built-in icon as a window system takes it when the window is mapped: X11 converts every
// size an icon offers into the window's icon property, so this one offers only the sizes a
// window manager shows (title bar, task bar, window switcher), and decodes a size's PNG only
// when that size is drawn. Larger ones are still drawn from their own PNG when asked for.
class TWindowIconEngine : public QIconEngine {
public:
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {std::min(side, BundledSizes.back()), std::min(side, BundledSizes.back())};
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
        const int side = std::min(size.width(), size.height());
        std::size_t index = 0;
        while (index + 1 < BundledSizes.size() && BundledSizes[index] < side)
            ++index;
        QIcon &one = FSizes[index];
        if (one.isNull())
            one.addFile(BundledFile(BundledSizes[index]),
                        QSize(BundledSizes[index], BundledSizes[index]));
        return one.pixmap(actualSize(size, mode, state), mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
        return {{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("TWindowIconEngine"); }
    QIconEngine *clone() const override { return new TWindowIconEngine(*this); }

private:
    std::array<QIcon, BundledSizes.size()> FSizes;
};

// Gives the windows their icon once the first of them has painted: the window system's copy of
// every size is made then, not while the first window is mapped.
class TIconAfterFirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                QGuiApplication::setWindowIcon(WindowIcon());
                deleteLater();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

QIcon ProgramIcon() {
    return QIcon(new TDeferredIconEngine(MadeProgramIcon));
}

QIcon WindowIcon() {
    return QIcon(new TWindowIconEngine);
}

void ApplyDesktopIdentity() {
    QGuiApplication::setDesktopFileName(DesktopId());
    qApp->installEventFilter(new TIconAfterFirstPaint(qApp));
}
