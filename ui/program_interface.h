#pragma once

#include <string>

namespace ui {

class Form1;
class Form2;
class Form3;

// What the windows' handlers reach of the running program. The program hands
// itself to every window it makes, so the window classes need nothing of the
// code that runs them and link without it.
class Program {
public:
    // The one instance of each window class, created on first use.
    virtual ui::Form1& Form1() = 0;
    virtual ui::Form2& Form2() = 0;
    virtual ui::Form3& Form3() = 0;

    // Ends the program at once; nothing of it runs afterwards.
    [[noreturn]] virtual void End() = 0;

    // Today's local date as mm-dd-yyyy, read from the system clock.
    virtual std::string TodayDateText() const = 0;

protected:
    // Nobody deletes a program through this interface.
    ~Program() = default;
};

}  // namespace ui
