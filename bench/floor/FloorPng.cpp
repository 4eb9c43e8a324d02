// The floor of the renderer's figure: the least a Qt program does to write a picture without a
// window. It draws a circle into a white 800 × 800 image on the offscreen platform and saves it
// as PNG with the toolkit's writer.
//
//   vireon_floor_png OUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

constexpr int Side = 800;
constexpr int Margin = 40;

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 2) {
        std::fputs("usage: vireon_floor_png OUT.png\n", stderr);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    QImage image(Side, Side, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        painter.drawEllipse(Margin, Margin, Side - 2 * Margin, Side - 2 * Margin);
    }
    return image.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
