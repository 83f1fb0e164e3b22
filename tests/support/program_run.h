#pragma once

#include <string>

#include "app/program.h"
#include "tests/support/recording_backend.h"

namespace testsupport {

// The main window's logo, which opens the about window: a client point at 96 DPI.
inline constexpr forms::Point kForm1Logo{410, 180};

// A program on the recording backend whose clock reads a fixed date.
struct ProgramRun {
    explicit ProgramRun(std::string date = "10-10-1998", int dpi = 96,
                        forms::Size screen = {1024, 768})
        : backend(dpi, screen),
          program(backend,
                  [this] {
                      ++dateReads;
                      return today;
                  }),
          today(std::move(date)) {}

    RecordingBackend backend;
    app::Program program;
    std::string today;
    int dateReads = 0;
};

}  // namespace testsupport
