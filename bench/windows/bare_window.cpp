// The yardstick of bench/windows-startup.sh: a Qt window and nothing else, ending after its first
// paint as Kelvo does with KELVO_EXIT_WHEN_SHOWN.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QTimer::singleShot(0, qApp, &QApplication::quit); }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.resize(640, 480);
    window.show();
    return QApplication::exec();
}
