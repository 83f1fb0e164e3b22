// The smallest honest Qt 6 Widgets program that shows what the countdown's main window
// shows once started: one borderless 447 x 220 window, centred, with the starfield
// stretched over it and one line of white text where the count stands. The benchmarks
// measure the program against it.
#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "assets/assets.h"

namespace {

constexpr int kWidth = 447;
constexpr int kHeight = 220;

class SkyWindow : public QWidget {
public:
    SkyWindow() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
        const auto bytes = assets::Starfield();
        sky_ = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()));
        font_.setPixelSize(27);  // the count's 20.25 pt at 96 DPI
        setWindowTitle(QStringLiteral("Baseline"));
        setFixedSize(kWidth, kHeight);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), sky_);
        painter.setFont(font_);
        painter.setPen(Qt::white);
        painter.drawText(QRect(0, 32, kWidth, 38), Qt::AlignHCenter | Qt::AlignTop,
                         QStringLiteral("There are 00000 days"));
    }

private:
    QImage sky_;
    QFont font_{QStringLiteral("Comic Sans MS")};
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SkyWindow window;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    window.move((screen.width() - kWidth) / 2, (screen.height() - kHeight) / 2);
    window.show();
    return application.exec();
}
