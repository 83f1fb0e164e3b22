#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace forms {

class Form;

enum class Event { Load, Click };

// The source name of a window's own events.
inline constexpr std::string_view kFormSource = "Form";

// A window class's handlers, each tied to one (event source, event) pair. The
// handler gets the window instance that owns the source.
class Bindings {
public:
    using Handler = std::function<void(Form&)>;

    void Bind(std::string_view source, Event event, Handler handler);
    // The handler of the pair, or null when none is bound.
    const Handler* Find(std::string_view source, Event event) const;

    // A handler that calls a member function of the window class FormClass.
    template <class FormClass>
    static Handler Member(void (FormClass::*handler)()) {
        return [handler](Form& form) { (static_cast<FormClass&>(form).*handler)(); };
    }

private:
    std::map<std::pair<std::string, Event>, Handler, std::less<>> handlers_;
};

}  // namespace forms
