// The yardstick of bench/startup-time.sh: a bare Qt 6 window of the main window's size that ends
// after its first paint, as Kelvo does with KELVO_EXIT_WHEN_SHOWN.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {

class BareWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent* event) override {
        QWidget::paintEvent(event);
        if (!painted_) QTimer::singleShot(0, this, &QWidget::close);
        painted_ = true;
    }

private:
    bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    BareWindow window;
    window.resize(640, 480);
    window.show();
    return application.exec();
}
