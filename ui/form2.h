#pragma once

#include "forms/form.h"
#include "forms/window_design.h"

namespace ui {

// The about window: the title, the author's credit line and addresses, the logo
// and a banner. A click on most of it returns to the main window.
class Form2 : public forms::Form {
public:
    Form2();

    void Form_Click();
    void Image1_Click();
    void Image2_Click();
    void Label1_Click();
    void Label2_Click();

    static const forms::WindowDesign& ClassDesign();

private:
    static void BackToMainWindow();
};

}  // namespace ui
