#pragma once

#include <string>

namespace ui {

class Form1;
class Form2;
class Form3;

// What the windows' handlers reach of the running program. The program itself
// defines these; the window classes only name them.
namespace program {

// The one instance of each window class, created on first use.
ui::Form1& Form1();
ui::Form2& Form2();
ui::Form3& Form3();

// Ends the program at once; nothing of it runs afterwards.
[[noreturn]] void End();

// Today's local date as mm-dd-yyyy, read from the system clock.
std::string TodayDateText();

}  // namespace program
}  // namespace ui
