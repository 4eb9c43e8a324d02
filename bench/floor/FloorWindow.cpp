// The floor of the start-up figure: the least a Qt Widgets program does to show one window. It
// makes the application, shows an empty widget and ends once that has been painted. With
// --text the window shows one line of text, so that the toolkit also finds its fonts.
//
//   vireon_floor_window [--text]

#include <QApplication>
#include <QLabel>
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
    const bool text = argc > 1 && qstrcmp(argv[1], "--text") == 0;
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    TFloorWindow window;
    window.resize(WindowWidth, WindowHeight);
    if (text)
        (new QLabel(QStringLiteral("Polar plot"), &window))
            ->move(WindowWidth / 4, WindowHeight / 4);
    window.show();
    return application.exec();
}
