#pragma once

#include <string_view>

#include "forms/form.h"
#include "forms/window_design.h"
#include "ui/program_interface.h"

namespace ui {

// The main window: the days left to the premiere over a starfield, the author's
// logo that opens the about window, and the "X" button that ends the program.
class Form1 : public forms::Form {
public:
    // The controls the code names.
    static constexpr std::string_view kEndButton = "Command1";
    static constexpr std::string_view kCount = "Label7";
    static constexpr std::string_view kLogo = "Image1";

    // The program the handlers reach; it outlives the window.
    explicit Form1(Program& program);

    void Form_Load();
    void Command1_Click();
    void Image1_Click();

    // Whether the count that Form_Load worked out says the premiere has come: on
    // the day itself and after it.
    bool PremiereHasCome() const { return daysLeft_ <= 0; }

    static const forms::WindowDesign& ClassDesign();

protected:
    // Closing the main window ends the program, as "X" does.
    void OnCloseRequest() override;

private:
    Program& program_;
    long long daysLeft_ = 1;  // until Form_Load has counted
};

}  // namespace ui
