/*
 * Lays out the countdown window and answers its clicks. MakeDesign describes the controls and
 * ClassBindings ties their names to member handlers; each result is made once, on first use, and
 * passed to the Form base by the constructor. On load, the program's date becomes both a stored
 * number and the text shown. The logo swaps this window for the about window, while the button and
 * a close request end the program.
 */
#include "ui/form1.h"

#include <string>

#include "assets/assets.h"
#include "calc/days_left.h"
#include "ui/fonts.h"
#include "ui/form2.h"

namespace ui {
namespace {

using namespace forms;

// The starfield spans -120 to 7140 across and 0 to 3690 down, so it overlaps the whole 6705 by
// 3300 client area and every other control. Two entries are named "Label1"; their indexes, 1 and
// 0, tell them apart.
WindowDesign MakeDesign() {
    // A base style: the copies below change only text and font, so an edit here reaches both
    // yellow titles.
    const LabelDesign title{.textColour = kYellow,
                            .background = kBlack,
                            .alignment = Alignment::Centre,
                            .sizing = LabelSizing::FitText};
    const LabelDesign caption{.textColour = kLightGrey,
                              .font = ComicSans(12),
                              .alignment = Alignment::Centre,
                              .sizing = LabelSizing::FitText};
    LabelDesign ombrelith = title;
    ombrelith.text = "The Ombrelith";
    ombrelith.font = Glyphenor(18);
    LabelDesign thereAre = caption;
    thereAre.text = "There are";
    LabelDesign daysLeftTo = caption;
    daysLeftTo.text = "days left to the premiere of";
    LabelDesign velmora = title;
    velmora.text = "VELMORA:";
    velmora.font = Glyphenor(24);
    // This text lasts only until Form_Load replaces it.
    const LabelDesign count{.text = "000",
                            .textColour = kWhite,
                            .font = ComicSans(20.25),
                            .alignment = Alignment::Centre,
                            .sizing = LabelSizing::FitText};

    return {
        .className = "Form1",
        .caption = "Velmora: The Ombrelith Countdown",
        .clientSize = {6705, 3300},
        .placement = {.centred = true},
        .taskbarButton = true,
        .icon = {assets::Icon()},
        .background = kWindowBackground,
        .defaultFont = SansSerif(8.25),
        .controls =
            {
                {std::string(Form1::kEndButton),
                 {},
                 {6480, 0, 255, 255},
                 ButtonDesign{"X", SansSerif(8.25, kBold), true},
                 "Ends the countdown"},
                {"Label1", 1, {120, 2400, 5235, 375}, ombrelith},
                {"Label8", 2, {2160, 120, 1200, 345}, thereAre},
                {"Label6", 2, {1200, 1080, 3075, 345}, daysLeftTo},
                {std::string(Form1::kCount), {}, {2400, 480, 735, 570}, count},
                {"Label1", 0, {600, 1680, 4275, 510}, velmora},
                {std::string(Form1::kLogo),
                 {},
                 {5880, 2160, 780, 1080},
                 PictureDesign{{assets::LogoSmall()},
                               PictureFit::Natural,
                               kPictureFrame,
                               "About the countdown"},
                 "Opens the about window"},
                {"Image2",
                 {},
                 {-120, 0, 7260, 3690},
                 PictureDesign{{assets::Starfield()}, PictureFit::Stretched}},
            },
    };
}

const Bindings& ClassBindings() {
    static const Bindings bindings = [] {
        Bindings b;
        b.Bind(kFormSource, Event::Load, Bindings::Member(&Form1::Form_Load));
        b.Bind(Form1::kEndButton, Event::Click, Bindings::Member(&Form1::Command1_Click));
        b.Bind(Form1::kLogo, Event::Click, Bindings::Member(&Form1::Image1_Click));
        return b;
    }();
    return bindings;
}

}  // namespace

// The base is built before program_ is bound, so no handler may run during the base's
// construction.
Form1::Form1(Program& program) : Form(ClassDesign(), ClassBindings()), program_(program) {}

const forms::WindowDesign& Form1::ClassDesign() {
    static const forms::WindowDesign design = MakeDesign();
    return design;
}

void Form1::Form_Load() {
    // One reading serves both calls; separate readings on either side of midnight could make the
    // number and the text disagree.
    const std::string today = program_.TodayDateText();
    // PremiereHasCome tests this value: 1 gives false, 0 or -1 gives true.
    daysLeft_ = calc::DaysLeft(today);
    SetText(kCount, calc::DaysLeftText(today));
}

void Form1::Command1_Click() {
    program_.End();
}

void Form1::Image1_Click() {
    program_.Form1().Hide();
    program_.Form2().Show();
}

void Form1::OnCloseRequest() {
    program_.End();
}

}  // namespace ui
