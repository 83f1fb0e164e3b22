#pragma once

#include <QWidget>

namespace platform::qt {

// Keeps a created but not yet shown window out of taskbars and pagers. Qt marks a
// tool window as a utility window only, which not every taskbar leaves out.
void SkipTaskbar(QWidget& window);

}  // namespace platform::qt
