// The floor for start-up: the smallest Qt Widgets program with a menu bar, a window of
// ZELKMAP's outer size, and a central widget whose first paint is the first frame.
#include "first_frame.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>

namespace {

class Client final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), Qt::blue);
        zelk_first_frame_shown();
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&File"));
    window.setCentralWidget(new Client);
    window.resize(565, 375);
    window.show();
    return app.exec();
}
