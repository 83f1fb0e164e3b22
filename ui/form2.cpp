/*
 * Lays out the about window and leads back from it to the countdown. The design and the table of
 * click handlers are static locals, built on first use and shared by later calls. Clicks on the
 * form itself, the two pictures and the two addresses reach separate handlers that all end in
 * BackToMainWindow, which swaps the visible window through the program. A close request takes the
 * other way out and ends the program.
 */
#include "ui/form2.h"

#include <string>

#include "assets/assets.h"
#include "ui/fonts.h"
#include "ui/form1.h"

namespace ui {
namespace {

using namespace forms;

// What a click on most of the window does, as a screen reader tells it.
constexpr const char* kBackToTheCountdown = "Returns to the countdown";

// The logo fills the left side, from 240 to 2400 across, and the other controls start at 3000 or
// further right. Controls that carry the kBackToTheCountdown description are the ones bound in
// ClassBindings; keep the two in step, or a screen reader will promise a click that does nothing.
WindowDesign MakeDesign() {
    // Both addresses start from this style and differ only in text, so they keep the same look.
    const LabelDesign address{
        .textColour = kWhite, .alignment = Alignment::Left, .sizing = LabelSizing::FitText};
    LabelDesign email = address;
    email.text = "tomas@wren.example";
    LabelDesign web = address;
    web.text = "www.wren.example/countdown";

    return {
        .className = "Form2",
        .caption = "Zentharo",
        .clientSize = {6765, 3480},
        .placement = {.centred = true},
        .taskbarButton = true,
        .icon = {},
        .background = kBlack,
        .defaultFont = SansSerif(8.25),
        .controls =
            {
                {std::string(Form2::kBanner),
                 {},
                 {4080, 1680, 1200, 1005},
                 PictureDesign{{assets::Banner()}, PictureFit::Stretched, kBlack, "Film banner"},
                 kBackToTheCountdown},
                {"Label5",
                 {},
                 {3000, 1440, 1815, 255},
                 LabelDesign{.text = "Send your comments to:",
                             .textColour = kWhite,
                             .background = kBlack,
                             .alignment = Alignment::Left,
                             .sizing = LabelSizing::Fixed}},
                {"Line1", {}, {3000, 1320, 3720, 0}, LineDesign{kWhite}},
                {"Label4",
                 {},
                 {3720, 960, 1935, 375},
                 LabelDesign{.text = "by Tomas Wren",
                             .textColour = kRed,
                             .background = kBlack,
                             .font = SansSerif(12),
                             .alignment = Alignment::Left,
                             .sizing = LabelSizing::Fixed}},
                {"Label3",
                 {},
                 {3000, 120, 3735, 855},
                 LabelDesign{.text = "The Ombrelith Countdown",
                             .textColour = kYellow,
                             .background = kBlack,
                             .font = SansSerif(18),
                             .alignment = Alignment::Centre,
                             .sizing = LabelSizing::Fixed}},
                {std::string(Form2::kEmailAddress),
                 {},
                 {3840, 3240, 1815, 195},
                 email,
                 kBackToTheCountdown},
                {std::string(Form2::kWebAddress),
                 {},
                 {3000, 2880, 3585, 195},
                 web,
                 kBackToTheCountdown},
                {std::string(Form2::kLogo),
                 {},
                 {240, 240, 2160, 3030},
                 PictureDesign{{assets::LogoLarge()},
                               PictureFit::Natural,
                               kPictureFrame,
                               "Tomas Wren's logo"},
                 kBackToTheCountdown},
            },
    };
}

// The table names member functions, not a particular window, so one copy can serve the class.
// Controls are matched by name, which is why the design and the bindings both use the Form2
// constants: a renamed control then changes in both places at once. The title, the credit line,
// "Label5" and "Line1" have no binding of their own.
const Bindings& ClassBindings() {
    static const Bindings bindings = [] {
        Bindings b;
        b.Bind(kFormSource, Event::Click, Bindings::Member(&Form2::Form_Click));
        b.Bind(Form2::kLogo, Event::Click, Bindings::Member(&Form2::Image1_Click));
        b.Bind(Form2::kBanner, Event::Click, Bindings::Member(&Form2::Image2_Click));
        b.Bind(Form2::kWebAddress, Event::Click, Bindings::Member(&Form2::Label1_Click));
        b.Bind(Form2::kEmailAddress, Event::Click, Bindings::Member(&Form2::Label2_Click));
        return b;
    }();
    return bindings;
}

}  // namespace

Form2::Form2(Program& program) : Form(ClassDesign(), ClassBindings()), program_(program) {}

// The design is built at the first call, which also loads whatever the assets functions supply.
// The reference stays valid until the program exits.
const forms::WindowDesign& Form2::ClassDesign() {
    static const forms::WindowDesign design = MakeDesign();
    return design;
}

// The addresses are plain text: a click on them opens nothing, it only returns.
void Form2::Form_Click() {
    BackToMainWindow();
}
void Form2::Image1_Click() {
    BackToMainWindow();
}
void Form2::Image2_Click() {
    BackToMainWindow();
}
void Form2::Label1_Click() {
    BackToMainWindow();
}
void Form2::Label2_Click() {
    BackToMainWindow();
}

// End does not return, so nothing placed after it would run.
void Form2::OnCloseRequest() {
    program_.End();
}

// The reverse of Form1::Image1_Click. Both windows are reached through the program, which keeps
// one instance of each, so the countdown that comes back is the same object with its stored count,
// not a new one.
void Form2::BackToMainWindow() {
    program_.Form2().Hide();
    program_.Form1().Show();
}

}  // namespace ui
