#include "app/program.h"

#include <cstdlib>
#include <exception>
#include <new>
#include <utility>

namespace app {

Program::Program(platform::Backend& backend, DateSource today)
    : backend_(backend), today_(std::move(today)) {}

void Program::StartUp() {
    ui::Form1& main = Form1();
    main.Show();
    // Form1() has already run the load handler, so the answer rests on today's date.
    if (main.PremiereHasCome()) {
        Form3().Show();
    }
}

int Program::Run() {
    try {
        StartUp();
        backend_.Run();
        return 0;
    } catch (const std::bad_alloc&) {
        // Said in words, not as the exception's name, and with nothing more asked of
        // memory should the report itself want some.
        try {
            backend_.ReportError("out of memory");
        } catch (...) {
        }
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

// Load comes last, so its handler finds the form built, listed and attached.
void Program::Create(forms::Form& form) {
    form.Build(backend_);
    windows_.Add(form);
    form.Attach(backend_.CreateHost(form));
    form.Raise(forms::kFormSource, forms::Event::Load);
}

}  // namespace app
