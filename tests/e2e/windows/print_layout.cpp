// The engine's layout of each of the program's windows, as the Windows program lays
// them out on this system: the same design tables, the same Win32 backend measuring
// text in the fonts the windows draw with, at a DPI of the caller's choosing. The
// end-to-end suite compares what readers find with it, since the size of a label
// that fits its text depends on the fonts this system has.
//
//   print_layout.exe <dpi> <count text>
//
// prints, for each window, "window <caption> <client width> <client height>" and
// then "control <design index> <name> <left> <top> <width> <height>" for each of
// its controls, in client pixels; the main window's count shows the text given.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "forms/bindings.h"
#include "forms/device.h"
#include "forms/form.h"
#include "platform/win32/win32_backend.h"
#include "ui/form1.h"
#include "ui/form2.h"
#include "ui/form3.h"

namespace {

void Print(const forms::WindowDesign& design, const forms::Device& device,
           const std::string& countText) {
    const forms::Bindings none;
    forms::Form form(design, none);
    form.Build(device);
    if (&design == &ui::Form1::ClassDesign()) {
        form.SetText(ui::Form1::kCount, countText);
    }
    const forms::WindowLayout& layout = form.Layout();
    std::printf("window %s %d %d\n", design.caption.c_str(), layout.clientSize.width,
                layout.clientSize.height);
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const forms::Rect& rect = layout.controls[i].rect;
        std::printf("control %zu %s %d %d %d %d\n", i, design.controls[i].name.c_str(), rect.left,
                    rect.top, rect.width, rect.height);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: print_layout <dpi> <count text>\n", stderr);
        return 2;
    }
    const platform::win32::Win32Backend backend(GetModuleHandleW(nullptr), "print_layout");
    const forms::DeviceAtDpi device(backend, std::atoi(argv[1]));
    for (const forms::WindowDesign* design :
         {&ui::Form1::ClassDesign(), &ui::Form2::ClassDesign(), &ui::Form3::ClassDesign()}) {
        Print(*design, device, argv[2]);
    }
    return 0;
}
