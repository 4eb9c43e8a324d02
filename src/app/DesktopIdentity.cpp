#include "DesktopIdentity.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>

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

QIcon MadeProgramIcon() {
    QIcon bundled;
    // The same sizes as the hicolor icons that an install puts in place.
    constexpr std::array sizes{16, 22, 24, 32, 48, 64, 128, 256};
    for (const int size : sizes) {
        bundled.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png").arg(size).arg(DesktopId()),
                        QSize(size, size));
    }
    return QIcon::fromTheme(DesktopId(), bundled);
}

} // namespace

QIcon ProgramIcon() {
    return QIcon(new TDeferredIconEngine(MadeProgramIcon));
}

void ApplyDesktopIdentity() {
    QGuiApplication::setDesktopFileName(DesktopId());
    QGuiApplication::setWindowIcon(ProgramIcon());
}
