// The Qt backend on Qt's offscreen platform: fonts, pictures, painting and how its
// windows report to their forms.
#include "platform/qt/qt_backend.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFontInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "platform/qt/device_pixels.h"
#include "platform/qt/draw_list_painter.h"
#include "platform/qt/fonts.h"
#include "platform/qt/form_window.h"
#include "platform/qt/line_metrics.h"
#include "ui/form3.h"

namespace {

using namespace forms;
using platform::qt::QtBackend;

// Stays null until main points it at its local QApplication. Backend() dereferences it, so nothing
// that runs during static initialization may call Backend().
QApplication* application = nullptr;

// All tests share one backend, built on the first call and not at program start, because its
// constructor needs the QApplication that main creates.
QtBackend& Backend() {
    static QtBackend backend(*application, "countdown");
    return backend;
}

TEST(QtFonts, StandInsReplaceTheWindowsFamilies) {
    Backend();  // registers the stand-ins
    const struct {
        const char* asked;
        const char* shown;
    } cases[] = {{"Arial", "Liberation Sans"},
                 {"Comic Sans MS", "Comic Neue"},
                 {"MS Sans Serif", "Liberation Sans"},
                 {"Glyphenor", "Bebas Neue"}};
    for (const auto& c : cases) {
        const QFont font = platform::qt::ToQFont({c.asked, 16, kRegular, 0});
        EXPECT_EQ(QFontInfo(font).family().toStdString(), c.shown) << c.asked;
        EXPECT_EQ(QFontInfo(font).pixelSize(), 16) << c.asked;
    }
}

TEST(QtFonts, MeasuringGrowsWithTheTextAndKeepsTheLineHeight) {
    const Font font{"Comic Sans MS", 27, kRegular, 0};
    const Size one = Backend().MeasureText(font, "1");
    const Size many = Backend().MeasureText(font, "36300");
    const Size none = Backend().MeasureText(font, "");
    EXPECT_GT(one.width, 0);
    // In a proportional font "1" may be narrower than other digits, so five digits are only
    // required to exceed three times its width.
    EXPECT_GT(many.width, 3 * one.width);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(one.height, many.height);
    // Empty text has no width but still takes a full line's height.
    EXPECT_EQ(none.height, one.height);
    EXPECT_GE(one.height, 27);
    const Font bold{"MS Sans Serif", 11, kBold, 0};
    const Font regular{"MS Sans Serif", 11, kRegular, 0};
    EXPECT_GE(Backend().MeasureText(bold, "Send your comments to:").width,
              Backend().MeasureText(regular, "Send your comments to:").width);
}

// A font size with the ascent and line height expected of it, all in pixels. The height includes
// the descent: at 37 px, 33 above the baseline and 8 below make 41.
struct LineCase {
    int pixels;
    int ascent;
    int height;
};

// What GDI makes of the same font, Liberation Sans, under Wine: tmAscent and
// tmHeight. Qt's own metrics give 34 and 42 at 37 px.
TEST(QtFonts, ALineOfArialsStandInIsAsTallAsWindowsMakesIt) {
    for (const LineCase c : {LineCase{11, 10, 12}, LineCase{37, 33, 41}, LineCase{46, 42, 52},
                             LineCase{55, 50, 62}, LineCase{56, 51, 63}, LineCase{74, 67, 83}}) {
        const Font font{"Arial", c.pixels, kRegular, 0};
        const forms::LineMetrics line = platform::qt::LineMetricsOf(platform::qt::ToQFont(font));
        EXPECT_EQ(line.ascent, c.ascent) << c.pixels << " px";
        EXPECT_EQ(line.height, c.height) << c.pixels << " px";
        // The backend's own answers must agree with LineMetricsOf, whatever the text: "right
        // NOW!!" has to come out as tall as the bare metrics say.
        EXPECT_EQ(Backend().MeasureText(font, "right NOW!!").height, c.height) << c.pixels << " px";
        EXPECT_EQ(Backend().Ascent(font), c.ascent) << c.pixels << " px";
    }
}

TEST(QtPictures, DecodeFromTheBytesInTheProgram) {
    EXPECT_EQ(Backend().PictureSize({assets::Starfield()}), (Size{364, 214}));
    EXPECT_EQ(Backend().PictureSize({assets::LogoSmall()}), (Size{50, 70}));
    EXPECT_EQ(Backend().PictureSize({assets::LogoLarge()}), (Size{142, 200}));
    EXPECT_EQ(Backend().PictureSize({assets::Banner()}), (Size{150, 113}));
    EXPECT_EQ(Backend().PictureSize({assets::Icon()}), (Size{32, 32}));
}

// Runs a draw list on a 60 x 40 image and returns the result. The background (1, 2, 3) is a colour
// that no list here draws on purpose, so a pixel still showing it was left untouched. Each call
// starts with an empty picture cache, so no test depends on what another one painted.
QImage Paint(const DrawList& list) {
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(QColor(1, 2, 3));
    platform::qt::PictureCache pictures;
    QPainter painter(&image);
    platform::qt::PaintDrawList(painter, list, pictures);
    return image;
}

TEST(QtPainting, FillsAndClipsToTheClientArea) {
    const Rgb red{255, 0, 0}, grey{128, 128, 128};
    // The client area is 50 x 30, smaller than the image. The red fill overhangs it on all sides
    // and must be cut to x 0 to 49 and y 0 to 29. The grey fill comes later in the list, so it
    // lies on top, covering x 10 to 29 and y 10 to 11.
    const DrawList list{{0, 0, 50, 30},
                        {FillStep{{-10, -10, 100, 100}, red}, FillStep{{10, 10, 20, 2}, grey}}};
    const QImage image = Paint(list);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(49, 29), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(50, 29), QColor(1, 2, 3)) << "outside the client area";
    EXPECT_EQ(image.pixelColor(10, 10), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(29, 11), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(30, 11), QColor(255, 0, 0)) << "right of the fill";
    EXPECT_EQ(image.pixelColor(10, 12), QColor(255, 0, 0)) << "below the fill";
}

TEST(QtPainting, TextStaysInsideItsClip) {
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    const Font font{"Liberation Sans", 30, kBold, 0};
    const DrawList list{
        {0, 0, 60, 40},
        {FillStep{{0, 0, 60, 40}, black},
         TextStep{"WWWWWWWW", font, white, {0, 0}, {0, 0, 20, 40}, Backend().Ascent(font)}}};
    const QImage image = Paint(list);
    // Counts pixels that are not pure black on either side of the clip's edge at x = 20, so even a
    // faint antialiased grey beyond it fails the test. The lower bound on the inside count keeps a
    // run that drew no text from passing.
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) {
            (x < 20 ? inside : outside) += image.pixelColor(x, y) != QColor(0, 0, 0);
        }
    }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST(QtLayout, TheNoticesLinesStandWhereWindowsPutsThem) {
    // 41 px apart, baselines 33 px down, as GDI sets out the same font: the last
    // line's "g" shows its descender down to the bowl, as on Windows. (The label,
    // 121 px tall, is 2 px short of three whole lines on both.)
    const Bindings none;
    Form notice(ui::Form3::ClassDesign(), none);
    notice.Build(Backend());
    const forms::ControlLayout& label =
        notice.Layout().controls[notice.ControlIndex(ui::Form3::kNotice)];
    std::vector<int> tops;
    for (const TextLine& line : label.lines) {
        tops.push_back(line.origin.y);
    }
    // Each top is one 41 px line below the last. With the ascent of 33, the baselines fall at 33,
    // 74 and 115.
    EXPECT_EQ(tops, (std::vector<int>{0, 41, 82}));
    EXPECT_EQ(platform::qt::LineMetricsOf(platform::qt::ToQFont(label.font)).ascent, 33);
    EXPECT_EQ(label.rect.Bottom(), 121);
}

TEST(QtPainting, StretchesAPictureToItsRectangle) {
    // The 50 x 70 logo is drawn at half size, over x 5 to 29 and y 5 to 39. The checks take two
    // opposite corners inside that rectangle and the columns directly beside it, 4 and 30.
    const DrawList list{{0, 0, 60, 40}, {PictureStep{{assets::LogoSmall()}, {5, 5, 25, 35}}}};
    const QImage image = Paint(list);
    EXPECT_NE(image.pixelColor(5, 5), QColor(1, 2, 3));
    EXPECT_NE(image.pixelColor(29, 39), QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(30, 20), QColor(1, 2, 3));
    EXPECT_EQ(image.pixelColor(4, 20), QColor(1, 2, 3));
}

// A form that records its close requests.
class RecordingForm : public Form {
public:
    // Keeps a reference to the caller's event list, not a copy, so the list must outlive the form.
    RecordingForm(const WindowDesign& design, const Bindings& bindings,
                  std::vector<std::string>& events)
        : Form(design, bindings), events_(events) {}

protected:
    // Does not call the base class, so a close request leaves a record and has no further effect
    // here.
    void OnCloseRequest() override { events_.push_back("close"); }

private:
    std::vector<std::string>& events_;
};

// One failure object with an empty action serves every window in these tests. Being static, it
// outlives them all.
platform::CallbackFailure& Failure() {
    static platform::CallbackFailure failure([] {});
    return failure;
}

// A window with a default button and a label, whose events are recorded.
class QtWindow : public testing::Test {
protected:
    QtWindow() {
        design_.className = "Test";
        design_.caption = "Test caption";
        // Design units are 15 to a pixel here, so 1500 x 750 gives 100 x 50. The button below, at
        // 1200 and 300 wide, lands at x = 80 and is 20 px wide, flush with the right edge.
        design_.clientSize = {1500, 750};  // 100 x 50
        design_.taskbarButton = true;
        design_.defaultFont = {"MS Sans Serif", 8.25};
        design_.controls.push_back({"Button",
                                    {},
                                    {1200, 0, 300, 300},
                                    ButtonDesign{"X", {"MS Sans Serif", 8.25, kBold}, true}});
        design_.controls.push_back({"Label", {}, {0, 0, 600, 300}, LabelDesign{.text = "l"}});
        for (const char* source : {"Button", "Label"}) {
            // The handler captures source by value: the loop variable is gone by the time a click
            // comes, while the string literal it points to lasts for the whole program.
            bindings_.Bind(source, Event::Click,
                           [this, source](Form&) { events_.push_back(source); });
        }
        form_ = std::make_unique<RecordingForm>(design_, bindings_, events_);
        form_->Build(Backend());
        window_ = std::make_unique<platform::qt::FormWindow>(*form_, pictures_, nullptr, Failure());
        form_->Show();
        window_->show();
    }

    // The order of these members matters. They are destroyed from last to first, so the window
    // goes before the form and the picture cache it was given, and the form before the event list
    // it refers to.
    WindowDesign design_;
    Bindings bindings_;
    std::vector<std::string> events_;
    platform::qt::PictureCache pictures_;
    std::unique_ptr<RecordingForm> form_;
    std::unique_ptr<platform::qt::FormWindow> window_;
};

TEST_F(QtWindow, IsFramelessOfTheClientSizeWithItsCaptionAndButton) {
    EXPECT_TRUE(window_->windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool contains the Qt::Window bit, which ordinary top-level windows carry too. Masking
    // that bit out leaves the bits that tell a tool window apart.
    EXPECT_FALSE(window_->windowFlags() & (Qt::Tool & ~Qt::Window));
    EXPECT_EQ(window_->size(), QSize(100, 50));
    EXPECT_EQ(window_->windowTitle(), "Test caption");
    const auto* button = window_->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->geometry(), QRect(80, 0, 20, 20));
    EXPECT_EQ(button->text(), "X");
    EXPECT_TRUE(button->font().bold());
}

// The button holds the keyboard only so that Space clicks it: no focus frame
// covers its small face, not even once Tab, the style's cue to show one, moved it.
TEST_F(QtWindow, ItsButtonShowsNoFocusFrame) {
    auto* button = window_->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    window_->activateWindow();
    // Activation arrives through the event loop, not at once. The number of rounds is bounded, so
    // a window that never becomes active fails the assertion below instead of hanging the test.
    for (int i = 0; i < 100 && !window_->isActiveWindow(); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(window_->isActiveWindow());
    button->clearFocus();
    const QImage unfocused = button->grab().toImage();
    button->setFocus(Qt::ActiveWindowFocusReason);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(button, &tab);
    ASSERT_TRUE(button->hasFocus());
    // This and the focus check above prove that the conditions for a focus frame hold. Without
    // them, two equal pictures would say nothing about whether the frame is suppressed.
    ASSERT_TRUE(window_->testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_EQ(button->grab().toImage(), unfocused);
}

// A window's size in the screen's pixels becomes the Qt size that shows it: the
// very length where Qt can show it, else the shortest that covers it.
TEST(QtDevicePixels, ALengthBecomesTheShortestQtLengthThatShowsAllOfIt) {
    const struct {
        qreal ratio;
        int device;
        int logical;
        int dpi;
    } cases[] = {
        {1, 447, 447, 96},    {1.25, 559, 447, 120}, {1.5, 671, 447, 144},
        {1.5, 672, 448, 144}, {1.5, 670, 447, 144},  {2, 894, 447, 192},
        {2, 895, 448, 192},   {1.5, 1, 1, 144},      {1.5, 0, 0, 144},
    };
    for (const auto& c : cases) {
        const platform::qt::DevicePixels pixels{c.ratio, {}};
        EXPECT_EQ(pixels.LogicalLength(c.device), c.logical) << c.device << " at " << c.ratio;
        // Qt's rounding decides the cases. At 1.5, 447 gives 670.5, which rounds to 671, so it
        // serves both 670 and 671, while 672 needs 448. At 2, 895 is odd and cannot be met
        // exactly, so 448 covers it with 896.
        EXPECT_GE(qRound(c.logical * c.ratio), c.device);
        EXPECT_EQ(pixels.Dpi(), c.dpi);
    }
}

// On a second screen to the right, at 150 %, a point keeps its distance from the
// screen's corner, scaled: Qt places windows so.
TEST(QtDevicePixels, ScreenPointsScaleFromTheirScreensCorner) {
    const platform::qt::DevicePixels pixels{1.5, {1920, 0}};
    // Only the offset from the corner is scaled: 624 / 1.5 = 416 and 375 / 1.5 = 250. Dividing the
    // whole x, 2544, would give 1696, a point left of this screen. The next check takes the same
    // point back.
    EXPECT_EQ(pixels.LogicalScreenPoint({1920 + 624, 375}), QPoint(1920 + 416, 250));
    EXPECT_EQ(pixels.DeviceScreenPoint({1920 + 416, 250}), (forms::Point{1920 + 624, 375}));
}

TEST(QtToolWindowFlags, AWindowWithoutTaskbarButtonIsAFramelessTool) {
    WindowDesign design;
    design.className = "Notice";
    design.clientSize = {1500, 750};
    design.taskbarButton = false;
    const Bindings none;
    Form form(design, none);
    form.Build(Backend());
    platform::qt::PictureCache pictures;
    const platform::qt::FormWindow window(form, pictures, nullptr, Failure());
    // The mask keeps only the window type bits, so this compares the whole type with Qt::Tool. The
    // frameless hint lies outside the mask and is checked separately.
    EXPECT_EQ(window.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
}

}  // namespace

// The platform must be chosen before QApplication is constructed, since that is when Qt loads its
// platform plugin. The pointer must be set before the tests run, as the first use of Backend()
// reads it.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    application = &app;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
