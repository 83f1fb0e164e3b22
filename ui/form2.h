#pragma once

#include <string_view>

#include "forms/form.h"
#include "forms/window_design.h"
#include "ui/program_interface.h"

namespace ui {

// The about window: the title, the author's credit line and addresses, the logo
// and a banner. A click on most of it returns to the main window.
class Form2 : public forms::Form {
public:
    // The controls the code names.
    static constexpr std::string_view kLogo = "Image1";
    static constexpr std::string_view kBanner = "Image2";
    static constexpr std::string_view kWebAddress = "Label1";
    static constexpr std::string_view kEmailAddress = "Label2";

    // The program the handlers reach; it outlives the window.
    explicit Form2(Program& program);

    void Form_Click();
    void Image1_Click();
    void Image2_Click();
    void Label1_Click();
    void Label2_Click();

    static const forms::WindowDesign& ClassDesign();

protected:
    // Closing the about window ends the program, as "X" does, so that a hidden
    // main window can never keep it alive with nothing on the screen.
    void OnCloseRequest() override;

private:
    void BackToMainWindow();

    Program& program_;
};

}  // namespace ui
