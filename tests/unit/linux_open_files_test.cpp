// What the Linux program does about its limit on open files before anything opens one.
#include <gtest/gtest.h>

#include "platform/linux_start/open_files.h"

namespace {

using platform::linux_start::kOpenFilesNeeded;
using platform::linux_start::PlanOpenFiles;

// Enough is enough: a soft limit exactly at the need passes, and 1024 under a hard 4096 is not
// pushed up to 4096.
TEST(PlanOpenFiles, LeavesALimitWithRoomAsItIs) {
    for (const rlimit limit : {rlimit{kOpenFilesNeeded, kOpenFilesNeeded}, rlimit{1024, 4096},
                               rlimit{RLIM_INFINITY, RLIM_INFINITY}}) {
        const auto plan = PlanOpenFiles(limit);
        EXPECT_FALSE(plan.raiseTo);
        EXPECT_FALSE(plan.refusal);
    }
}

// The edges are a hard limit equal to the need and a soft one a single file short of it.
TEST(PlanOpenFiles, RaisesTheSoftLimitToWhatItNeedsWhereTheHardOneAllows) {
    for (const rlimit limit : {rlimit{8, kOpenFilesNeeded}, rlimit{3, 4096},
                               rlimit{kOpenFilesNeeded - 1, RLIM_INFINITY}}) {
        const auto plan = PlanOpenFiles(limit);
        // The target is the need itself, not the hard limit: from 3 of 4096 it is still
        // kOpenFilesNeeded.
        EXPECT_EQ(plan.raiseTo, kOpenFilesNeeded);
        EXPECT_FALSE(plan.refusal);
    }
}

TEST(PlanOpenFiles, RefusesBelowWhatItNeedsAndSaysBoth) {
    // The message quotes the hard limit, 10, since the soft 8 could still be raised that far.
    const auto plan = PlanOpenFiles(rlimit{8, 10});
    EXPECT_FALSE(plan.raiseTo);
    // Stops the test here if there is no refusal, as the next line dereferences it.
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(*plan.refusal,
              "the system lets the program have only 10 files open at once; it "
              "needs " +
                  std::to_string(kOpenFilesNeeded));
}

}  // namespace
