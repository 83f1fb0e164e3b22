#pragma once

#include <functional>
#include <memory>
#include <string>

#include "forms/window_set.h"
#include "platform/backend.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"
#include "ui/program_interface.h"

namespace app {

// The running program: the one instance of each window class, start-up and the end.
// Each window it makes is given the program, which is all its handlers reach.
class Program final : public ui::Program {
public:
    using DateSource = std::function<std::string()>;

    // today gives the date text that start-up reads; tests put a fixed date there.
    Program(platform::Backend& backend, DateSource today);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Creates the main window, which reads the date and sets the count while still
    // hidden, then shows it. On the premiere day and after, the notice shows too.
    void StartUp();
    // Start-up, then the event loop. An error on the way ends both: the backend
    // reports it and the exit code is 1.
    int Run();

    ui::Form1& Form1() override { return Instance(form1_); }
    ui::Form2& Form2() override { return Instance(form2_); }
    ui::Form3& Form3() override { return Instance(form3_); }
    bool HasForm2() const { return form2_ != nullptr; }
    bool HasForm3() const { return form3_ != nullptr; }
    const forms::WindowSet& Windows() const { return windows_; }

    [[noreturn]] void End() override;
    std::string TodayDateText() const override { return today_(); }

private:
    // The class's instance; the first use creates its window hidden and then runs
    // its load handler, if it has one.
    template <class FormClass>
    FormClass& Instance(std::unique_ptr<FormClass>& slot);

    void Create(forms::Form& form);

    platform::Backend& backend_;
    DateSource today_;
    // Every window the program made, which decides when each is on the screen.
    forms::WindowSet windows_;
    // Declared last, so the windows, whose handlers reach the rest, go first.
    std::unique_ptr<ui::Form1> form1_;
    std::unique_ptr<ui::Form2> form2_;
    std::unique_ptr<ui::Form3> form3_;
};

template <class FormClass>
FormClass& Program::Instance(std::unique_ptr<FormClass>& slot) {
    if (!slot) {
        // The slot is filled before the load handler runs, so that code naming the
        // class from there reaches this same instance. A window that fails to come
        // up leaves the slot as it found it: empty.
        slot = std::make_unique<FormClass>(*this);
        try {
            Create(*slot);
        } catch (...) {
            slot.reset();
            throw;
        }
    }
    return *slot;
}

}  // namespace app
