/* What send_dpi_change.exe and the hook it puts into the program agree on. */
#ifndef DPI_CHANGE_H
#define DPI_CHANGE_H

/* Posted to the program's window: wParam is MAKEWPARAM(new DPI, old DPI). */
#define DPI_CHANGE_MESSAGE L"countdown-test-dpi-change"
/* Set once the window has handled WM_DPICHANGED; named after the process that
   handled it, so that only the program's own process can set it. */
#define DPI_CHANGE_DONE_EVENT L"Local\\countdown-test-dpi-changed-%lu"

#endif
