#pragma once

#include <string>

namespace ui {
class Form1;
class Form2;
class Form3;
}  // namespace ui

// The names the windows' code uses to reach the running program.
namespace app {

// The one instance of each window class, created on first use.
ui::Form1& Form1();
ui::Form2& Form2();
ui::Form3& Form3();

// Ends the program at once; nothing of it runs afterwards.
[[noreturn]] void End();

// Today's local date as mm-dd-yyyy, read from the system clock.
std::string TodayDateText();

}  // namespace app
