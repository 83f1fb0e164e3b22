/*
 * Lays out the premiere notice and hides it again on request. Its single label carries the message
 * and the only click binding, and both the click and a close request end in Hide, so dismissing
 * the notice leaves the program running.
 */
#include "ui/form3.h"

#include <string>

#include "ui/fonts.h"

namespace ui {
namespace {

using namespace forms;

// Unlike the other two windows, this one is not centred and gives its own position. The label ends
// at 3045 across and 1815 down, inside the 3135 by 1875 client area; a click on the narrow margin
// around it has no binding.
WindowDesign MakeDesign() {
    return {
        .className = "Form3",
        .caption = "Form3",
        .clientSize = {3135, 1875},
        .placement = {.centred = false, .position = {4500, 1050}},
        .taskbarButton = false,
        // It comes up beside the main window, which keeps the keyboard.
        .activateOnShow = false,
        // Readers announce it, though it leaves the keyboard where it is.
        .alert = true,
        .icon = {},
        .background = kBlack,
        .defaultFont = SansSerif(8.25),
        .controls =
            {
                {std::string(Form3::kNotice),
                 {},
                 {120, 0, 2925, 1815},
                 LabelDesign{.text = "Go to the theater right NOW!!",
                             .textColour = kRed,
                             .font = Arial(27.75),
                             .alignment = Alignment::Centre,
                             .sizing = LabelSizing::Fixed},
                 "Hides this notice"},
            },
    };
}

const Bindings& ClassBindings() {
    static const Bindings bindings = [] {
        Bindings b;
        b.Bind(Form3::kNotice, Event::Click, Bindings::Member(&Form3::Label1_Click));
        return b;
    }();
    return bindings;
}

}  // namespace

Form3::Form3(Program& program) : Form(ClassDesign(), ClassBindings()), program_(program) {}

const forms::WindowDesign& Form3::ClassDesign() {
    static const forms::WindowDesign design = MakeDesign();
    return design;
}

void Form3::Label1_Click() {
    program_.Form3().Hide();
}

// This must not call End as the other windows do, or dismissing the notice would stop the
// countdown too.
void Form3::OnCloseRequest() {
    Hide();
}

}  // namespace ui
