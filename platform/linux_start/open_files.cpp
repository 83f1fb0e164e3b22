/*
 * Keeps the decision about the open-files limit, made from the numbers alone, apart from the step
 * that reads the process's limit and applies it.
 */
#include "platform/linux_start/open_files.h"

#include <string>

namespace platform::linux_start {

OpenFilesPlan PlanOpenFiles(const rlimit& limit) {
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= kOpenFilesNeeded) {
        return {};
    }
    // Only a soft limit below 32 gets here: soft 16 with hard 4096 is raised to 32, while soft 16
    // with hard 20 is refused, naming 20.
    if (limit.rlim_max == RLIM_INFINITY || limit.rlim_max >= kOpenFilesNeeded) {
        return {kOpenFilesNeeded, std::nullopt};
    }
    return {std::nullopt, "the system lets the program have only " +
                              std::to_string(limit.rlim_max) + " files open at once; it needs " +
                              std::to_string(kOpenFilesNeeded)};
}

std::optional<std::string> MakeRoomForOpenFiles() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return std::nullopt;  // nothing known: the program tries
    }
    const OpenFilesPlan plan = PlanOpenFiles(limit);
    if (plan.raiseTo) {
        limit.rlim_cur = *plan.raiseTo;
        setrlimit(RLIMIT_NOFILE, &limit);  // allowed: the hard limit is not passed
    }
    return plan.refusal;
}

}  // namespace platform::linux_start
