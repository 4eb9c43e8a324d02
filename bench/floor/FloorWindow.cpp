// The floor of the start-up figure: the least a Qt Widgets program does to show one window. It
// makes the application, shows an empty widget and ends once that has been painted. With
// --text the window shows one line of text, so that the toolkit also finds its fonts; with
// --tabs it also holds an empty tab control of the size of the program's (which shows what
// that one control costs: Qt's raster engine draws its frame on helper threads).
//
//   vireon_floor_window [--text | --tabs]

#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int WindowWidth = 640;
constexpr int WindowHeight = 480;
// The program's window at its design size, and where its tab control lies in it.
constexpr QSize TabsWindowSize(527, 659);
constexpr QRect TabsGeometry(8, 8, 511, 531);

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
    const bool tabs = argc > 1 && qstrcmp(argv[1], "--tabs") == 0;
    const bool text = tabs || (argc > 1 && qstrcmp(argv[1], "--text") == 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    TFloorWindow window;
    window.resize(tabs ? TabsWindowSize : QSize(WindowWidth, WindowHeight));
    if (text)
        (new QLabel(QStringLiteral("Polar plot"), &window))
            ->move(WindowWidth / 4, WindowHeight / 4);
    if (tabs) {
        auto *pages = new QTabWidget(&window);
        pages->setGeometry(TabsGeometry);
        pages->addTab(new QWidget, QStringLiteral("Raw Data"));
        pages->addTab(new QWidget, QStringLiteral("Polar Plot"));
    }
    window.show();
    return application.exec();
}
