#include "app/program.h"

#include <cassert>
#include <charconv>
#include <cstdlib>

#include "app/instances.h"

namespace app {
namespace {

Program* running = nullptr;

}  // namespace

Program::Program(platform::Backend& backend, DateSource today)
    : backend_(backend), today_(std::move(today)) {
    assert(running == nullptr && "one program at a time");
    running = this;
}

Program::~Program() {
    // The windows go before the program is forgotten: their handlers may name it.
    form3_.reset();
    form2_.reset();
    form1_.reset();
    running = nullptr;
}

Program& Program::Current() {
    assert(running != nullptr);
    return *running;
}

void Program::StartUp() {
    ui::Form1& main = Form1();
    main.Show();
    if (PremiereHasCome(main.Text("Label7"))) {
        Form3().Show();
    }
}

int Program::Run() {
    StartUp();
    return backend_.Run();
}

void Program::End() {
    backend_.EndNow();
    std::abort();  // a call through the interface loses EndNow's promise not to return
}

void Program::Create(forms::Form& form, bool closeEndsProgram) {
    form.Build(backend_);
    form.Attach(backend_.CreateHost(form));
    // Closing the main or the about window ends the program, as "X" does, so that a
    // hidden window can never keep it alive with nothing on the screen. Closing the
    // notice only hides it.
    if (closeEndsProgram) {
        form.SetCloseHandler([this](forms::Form&) { End(); });
    } else {
        form.SetCloseHandler([](forms::Form& notice) { notice.Hide(); });
    }
    form.Raise(forms::kFormSource, forms::Event::Load);
}

bool PremiereHasCome(const std::string& daysLeftText) {
    long long days = 0;
    const char* end = daysLeftText.data() + daysLeftText.size();
    const auto [stop, error] = std::from_chars(daysLeftText.data(), end, days);
    return error == std::errc() && stop == end && days <= 0;
}

ui::Form1& Form1() {
    return Program::Current().Form1();
}
ui::Form2& Form2() {
    return Program::Current().Form2();
}
ui::Form3& Form3() {
    return Program::Current().Form3();
}
void End() {
    Program::Current().End();
}
std::string TodayDateText() {
    return Program::Current().TodayDateText();
}

}  // namespace app
