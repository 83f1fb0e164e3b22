#ifndef COUNTDOWN_APP_VERSION_H
#define COUNTDOWN_APP_VERSION_H

// The program's version and names, in the one place that both the resource script
// and C++ read. Plain macros only: the resource compiler reads this file too.

#define COUNTDOWN_VERSION_MAJOR 2
#define COUNTDOWN_VERSION_MINOR 5
#define COUNTDOWN_VERSION_REVISION 0
#define COUNTDOWN_VERSION_BUILD 0
#define COUNTDOWN_VERSION_NUMBERS                                                 \
    COUNTDOWN_VERSION_MAJOR, COUNTDOWN_VERSION_MINOR, COUNTDOWN_VERSION_REVISION, \
        COUNTDOWN_VERSION_BUILD

// The version as people read it: the minor number always has two digits.
#define COUNTDOWN_VERSION_TEXT "2.05"
// The day this version was released (ISO 8601), for the Linux metadata and package.
#define COUNTDOWN_RELEASE_DATE "2026-12-13"

#define COUNTDOWN_COMPANY_NAME "Tomas Wren"
#define COUNTDOWN_PRODUCT_NAME "Velmora: The Ombrelith Countdown"
#define COUNTDOWN_INTERNAL_NAME "countdown"
#define COUNTDOWN_ORIGINAL_FILENAME "countdown.exe"

#endif  // COUNTDOWN_APP_VERSION_H
