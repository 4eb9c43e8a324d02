// The floor of the start-up figure: the least a Qt Widgets program does to show one window. It
// makes the application, shows an empty widget and ends once that has been painted.

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;

class TFloorWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent *event) override {
        QWidget::paintEvent(event);
        if (!FPainted) {
            FPainted = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
    }

private:
    bool FPainted = false;
};

} // namespace

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    TFloorWindow window;
    window.resize(WindowWidth, WindowHeight);
    window.show();
    return application.exec();
}
