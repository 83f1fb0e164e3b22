/*
 * Keeps handlers in an ordered map keyed by source name and event, for exact lookup.
 */
#include "forms/bindings.h"

namespace forms {

void Bindings::Bind(std::string_view source, Event event, Handler handler) {
    // Binding a pair again replaces its earlier handler.
    handlers_[{std::string(source), event}] = std::move(handler);
}

const Bindings::Handler* Bindings::Find(std::string_view source, Event event) const {
    const auto found = handlers_.find(std::pair<std::string, Event>{std::string(source), event});
    return found == handlers_.end() ? nullptr : &found->second;
}

}  // namespace forms
