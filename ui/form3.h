#pragma once

#include "forms/form.h"
#include "forms/window_design.h"

namespace ui {

// The notice that the premiere has come; a click on its text hides it.
class Form3 : public forms::Form {
public:
    Form3();

    void Label1_Click();

    static const forms::WindowDesign& ClassDesign();
};

}  // namespace ui
