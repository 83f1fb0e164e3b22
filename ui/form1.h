#pragma once

#include "forms/form.h"
#include "forms/window_design.h"

namespace ui {

// The main window: the days left to the premiere over a starfield, the author's
// logo that opens the about window, and the "X" button that ends the program.
class Form1 : public forms::Form {
public:
    Form1();

    void Form_Load();
    void Command1_Click();
    void Image1_Click();

    static const forms::WindowDesign& ClassDesign();
};

}  // namespace ui
