#pragma once

#include <string_view>

#include "forms/form.h"
#include "forms/window_design.h"
#include "ui/program_interface.h"

namespace ui {

// The notice that the premiere has come; a click on its text hides it.
class Form3 : public forms::Form {
public:
    // The controls the code names.
    static constexpr std::string_view kNotice = "Label1";

    // The program the handlers reach; it outlives the window.
    explicit Form3(Program& program);

    void Label1_Click();

    static const forms::WindowDesign& ClassDesign();

protected:
    // Closing the notice only hides it, as a click on its text does.
    void OnCloseRequest() override;

private:
    Program& program_;
};

}  // namespace ui
