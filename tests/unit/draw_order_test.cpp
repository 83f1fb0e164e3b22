// What each window paints, step by step: its background, then its controls from
// the bottom of the stacking order up, at 96 DPI with the fake text measurer.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "assets/assets.h"
#include "tests/support/program_run.h"

namespace {

using testsupport::ProgramRun;
using testsupport::RecordingBackend;

std::string Hex(forms::Rgb c) {
    // The text is a hash sign, six hex digits and the terminating zero, which fill the eight bytes
    // exactly.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.red, c.green, c.blue);
    return text;
}

std::string Box(const forms::Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) +
           "x" + std::to_string(r.height);
}

// Names a picture by comparing it with each embedded image in turn. A picture that equals none of
// the four comes out as "unknown picture", which no expected list here contains, so a wrong image
// shows up as a readable difference between two steps.
std::string PictureName(const forms::Picture& picture) {
    const struct {
        const char* name;
        std::span<const std::uint8_t> bytes;
    } known[] = {{"starfield", assets::Starfield()},
                 {"small logo", assets::LogoSmall()},
                 {"large logo", assets::LogoLarge()},
                 {"banner", assets::Banner()}};
    for (const auto& k : known) {
        if (picture == forms::Picture{k.bytes}) {
            return k.name;
        }
    }
    return "unknown picture";
}

// Turns one draw step into one line of text, so that a failed comparison prints steps a person can
// read. std::visit needs an overload for each kind of step: a new kind added to the variant stops
// this from compiling until it is described here.
struct Describe {
    std::string operator()(const forms::FillStep& s) const {
        return "fill " + Box(s.rect) + " " + Hex(s.colour);
    }
    std::string operator()(const forms::PictureStep& s) const {
        return "picture " + PictureName(s.picture) + " " + Box(s.rect);
    }
    std::string operator()(const forms::TextStep& s) const {
        // Only weight 700 is spelled out, as " bold"; a font of another weight prints its family
        // and pixel height alone.
        return "text \"" + s.text + "\" " + s.font.family + " " +
               std::to_string(s.font.pixelHeight) + (s.font.weight == 700 ? " bold" : "") + " at " +
               std::to_string(s.origin.x) + "," + std::to_string(s.origin.y) + " " + Hex(s.colour) +
               " in " + Box(s.clip);
    }
};

std::vector<std::string> Steps(const forms::Form& form) {
    const forms::DrawList list = form.Paint();
    std::vector<std::string> steps;
    for (const forms::DrawStep& step : list.steps) {
        steps.push_back(std::visit(Describe{}, step));
    }
    return steps;
}

// The date is fixed because the day count is part of the expected text. With the fake measurer a
// character is half the font's pixel height wide, rounded down: "223" at 27 pixels takes 3 x 13 =
// 39. The logo's frame is 52 x 72 at 392,144, so its bottom row is 144 + 72 - 1 = 215 and the
// picture inside is 50 x 70.
TEST(DrawOrder, MainWindow) {
    ProgramRun run("10-10-1998");
    run.program.StartUp();
    const ui::Form1& main = run.program.Form1();
    EXPECT_EQ(main.Paint().clip, (forms::Rect{0, 0, 447, 220}));
    const std::vector<std::string> expected{
        "fill 0,0 447x220 #f0f1f2",  // the system's window colour, all covered
        "picture starfield -8,0 484x246",
        // the logo's frame: top and bottom rows across, then the sides between them
        "fill 392,144 52x1 #808080",
        "fill 392,215 52x1 #808080",
        "fill 392,145 1x70 #808080",
        "fill 443,145 1x70 #808080",
        "picture small logo 393,145 50x70",
        "fill 40,112 128x40 #000000",
        "text \"VELMORA:\" Glyphenor 32 at 40,112 #ffff00 in 40,112 128x40",
        "text \"223\" Comic Sans MS 27 at 160,32 #ffffff in 160,32 39x33",
        "text \"days left to the premiere of\" Comic Sans MS 16 at 80,72 #e0e0e0 in 80,72 224x20",
        "text \"There are\" Comic Sans MS 16 at 144,8 #e0e0e0 in 144,8 72x20",
        "fill 8,160 156x30 #000000",
        "text \"The Ombrelith\" Glyphenor 24 at 8,160 #ffff00 in 8,160 156x30",
    };
    EXPECT_EQ(Steps(main), expected);
}

// The button appears in no step of the painted list above, so its place and font are checked from
// the layout instead.
TEST(DrawOrder, MainWindowButtonReachesPastTheRightEdge) {
    ProgramRun run;
    run.program.StartUp();
    const ui::Form1& main = run.program.Form1();
    const forms::ControlLayout& button =
        main.Layout().controls[main.ControlIndex(ui::Form1::kEndButton)];
    EXPECT_EQ(button.rect, (forms::Rect{432, 0, 17, 17}));
    // The button ends at 432 + 17 = 449 in a window 447 wide.
    EXPECT_EQ(button.rect.Right() - main.Layout().clientSize.width, 2);
    EXPECT_EQ(button.font, (forms::Font{"MS Sans Serif", 11, 700, 0}));
}

// The click at 400,150 lands on the main window's logo, which opens this window. Centred lines
// round down: "The Ombrelith" is 13 x 12 = 156 wide in a label of 249, so it starts at 200 + 93 /
// 2 = 246. The second line starts 30 lower, at 38, and would end at 68, so the clip, which ends at
// 65, cuts it.
TEST(DrawOrder, AboutWindow) {
    ProgramRun run;
    run.program.StartUp();
    RecordingBackend::Click(run.program.Form1(), {400, 150});
    const std::vector<std::string> expected{
        "fill 0,0 451x232 #000000",
        "fill 16,16 144x1 #808080",
        "fill 16,217 144x1 #808080",
        "fill 16,17 1x200 #808080",
        "fill 159,17 1x200 #808080",
        "picture large logo 17,17 142x200",
        "text \"www.wren.example/countdown\" MS Sans Serif 11 at 200,192 #ffffff in 200,192 130x13",
        "text \"tomas@wren.example\" MS Sans Serif 11 at 256,216 #ffffff in 256,216 90x13",
        "fill 200,8 249x57 #000000",
        "text \"The Ombrelith\" MS Sans Serif 24 at 246,8 #ffff00 in 200,8 249x57",
        "text \"Countdown\" MS Sans Serif 24 at 270,38 #ffff00 in 200,8 249x57",
        "fill 248,64 129x25 #000000",
        "text \"by Tomas Wren\" MS Sans Serif 16 at 248,64 #ff0000 in 248,64 129x25",
        "fill 200,88 248x1 #ffffff",  // the rule, over the credit line's bottom row
        "fill 200,96 121x17 #000000",
        "text \"Send your comments to:\" MS Sans Serif 11 at 200,96 #ffffff in 200,96 121x17",
        "picture banner 272,112 80x67",
    };
    EXPECT_EQ(Steps(run.program.Form2()), expected);
}

// Lines are 46 high here and start at 0, 46 and 92. The third would end at 138 and is kept whole
// in the list, its clip cutting it at 121; a further line would start at 138, outside the label,
// and gets no step.
TEST(DrawOrder, NoticeCutsWhatFallsBelowItsLabel) {
    ProgramRun run("05-21-1999");
    run.program.StartUp();
    const std::vector<std::string> expected{
        "fill 0,0 209x125 #000000",
        "text \"Go to the\" Arial 37 at 24,0 #ff0000 in 8,0 195x121",
        "text \"theater\" Arial 37 at 42,46 #ff0000 in 8,0 195x121",
        "text \"right\" Arial 37 at 60,92 #ff0000 in 8,0 195x121",
    };
    EXPECT_EQ(Steps(run.program.Form3()), expected);
}

}  // namespace
