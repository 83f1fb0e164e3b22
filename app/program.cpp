#include "app/program.h"

#include <cassert>
#include <cstdlib>
#include <exception>

#include "ui/program_names.h"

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
    assert(running != nullptr && "a program is running");
    return *running;
}

void Program::StartUp() {
    ui::Form1& main = Form1();
    main.Show();
    if (main.PremiereHasCome()) {
        Form3().Show();
    }
}

int Program::Run() {
    try {
        StartUp();
        backend_.Run();
        return 0;
    } catch (const std::exception& error) {
        backend_.ReportError(error.what());
    } catch (...) {
        backend_.ReportError("an unknown error");
    }
    return 1;
}

void Program::End() {
    backend_.EndNow();
    std::abort();  // a call through the interface loses EndNow's promise not to return
}

void Program::Create(forms::Form& form) {
    form.Build(backend_);
    form.Attach(backend_.CreateHost(form));
    form.Raise(forms::kFormSource, forms::Event::Load);
}

}  // namespace app

namespace ui::program {

ui::Form1& Form1() {
    return app::Program::Current().Form1();
}
ui::Form2& Form2() {
    return app::Program::Current().Form2();
}
ui::Form3& Form3() {
    return app::Program::Current().Form3();
}
void End() {
    app::Program::Current().End();
}
std::string TodayDateText() {
    return app::Program::Current().TodayDateText();
}

}  // namespace ui::program
