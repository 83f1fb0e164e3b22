// Counts the GDI and USER objects of another Windows process, for the soak benchmark.
// Under Wine, GetGuiResources is a stub that returns 0, so this also reads the
// process's GDI handle table and enumerates its windows, which works there and on
// Windows alike. It is a tool of the benchmarks; the program never includes it.
//
// Usage: gui_objects.exe <image name, e.g. countdown.exe>
// Prints one line of name=value pairs.
#include <windows.h>
// These two need windows.h before them.
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

namespace {

// One entry of the GDI handle table that PEB.GdiSharedHandleTable points to (the 64-bit
// layout Wine and 64-bit Windows share). Type 0 marks a free entry.
struct GdiHandleEntry {
    std::uint64_t object;
    std::uint32_t owner;  // low 16 bits: the owning process id
    std::uint16_t unique;
    std::uint8_t type;
    std::uint8_t flags;
    std::uint64_t userPointer;
};
static_assert(sizeof(GdiHandleEntry) == 24);
constexpr std::size_t kGdiHandleCount = 0x10000;
constexpr std::size_t kPebGdiSharedHandleTable = 0xF8;  // offset in the 64-bit PEB

DWORD FindProcess(const wchar_t* image) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (_wcsicmp(entry.szExeFile, image) == 0) {
            found = entry.th32ProcessID;
        }
    }
    CloseHandle(snapshot);
    return found;
}

struct GdiCounts {
    int total = -1;
    int dc = 0, bitmap = 0, brush = 0, font = 0, region = 0, pen = 0, palette = 0, other = 0;
};

GdiCounts CountGdiObjects(HANDLE process) {
    GdiCounts counts;
    PROCESS_BASIC_INFORMATION basic{};
    ULONG length = 0;
    if (NtQueryInformationProcess(process, ProcessBasicInformation, &basic, sizeof basic,
                                  &length) != 0) {
        return counts;
    }
    std::uint64_t table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(
            process, reinterpret_cast<const char*>(basic.PebBaseAddress) + kPebGdiSharedHandleTable,
            &table, sizeof table, &read) ||
        table == 0) {
        return counts;
    }
    std::vector<GdiHandleEntry> entries(kGdiHandleCount);
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(GdiHandleEntry), &read)) {
        return counts;
    }
    counts.total = 0;
    for (const GdiHandleEntry& entry : entries) {
        if (entry.type == 0) {
            continue;
        }
        ++counts.total;
        switch (entry.type) {
            case 0x01:  // a DC
            case 0x41:  // a memory DC, as Wine marks it
                ++counts.dc;
                break;
            case 0x04:
                ++counts.region;
                break;
            case 0x08:
                ++counts.palette;
                break;
            case 0x09:
                ++counts.bitmap;
                break;
            case 0x0a:
                ++counts.font;
                break;
            case 0x10:
                ++counts.brush;
                break;
            case 0x30:  // a pen
            case 0x50:  // an extended pen
                ++counts.pen;
                break;
            default:
                ++counts.other;
        }
    }
    return counts;
}

struct WindowCounts {
    DWORD process = 0;
    int topLevel = 0;
    int child = 0;
    int messageOnly = 0;
};

BOOL CALLBACK CountChild(HWND window, LPARAM data) {
    auto& counts = *reinterpret_cast<WindowCounts*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    counts.child += owner == counts.process;
    return TRUE;
}

BOOL CALLBACK CountTopLevel(HWND window, LPARAM data) {
    auto& counts = *reinterpret_cast<WindowCounts*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == counts.process) {
        ++counts.topLevel;
        EnumChildWindows(window, CountChild, data);  // every descendant, not only children
    }
    return TRUE;
}

WindowCounts CountWindows(DWORD process) {
    WindowCounts counts;
    counts.process = process;
    EnumWindows(CountTopLevel, reinterpret_cast<LPARAM>(&counts));
    // Message-only windows are not top-level windows; they hang below HWND_MESSAGE.
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
         window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        counts.messageOnly += owner == process;
    }
    return counts;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_objects <image name>\n");
        return 2;
    }
    const DWORD pid = FindProcess(argv[1]);
    if (pid == 0) {
        std::printf("found=0\n");
        return 1;
    }
    const HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (process == nullptr) {
        std::printf("found=1 open_error=%lu\n", GetLastError());
        return 1;
    }
    SetLastError(0);
    const DWORD guiGdi = GetGuiResources(process, GR_GDIOBJECTS);
    const DWORD guiGdiError = GetLastError();
    const DWORD guiUser = GetGuiResources(process, GR_USEROBJECTS);
    const GdiCounts gdi = CountGdiObjects(process);
    const WindowCounts windows = CountWindows(pid);
    CloseHandle(process);
    std::printf(
        "found=1 pid=%lu get_gui_resources_gdi=%lu get_gui_resources_user=%lu "
        "get_gui_resources_error=%lu gdi_total=%d gdi_dc=%d gdi_bitmap=%d gdi_brush=%d "
        "gdi_font=%d gdi_region=%d gdi_pen=%d gdi_palette=%d gdi_other=%d "
        "windows_top_level=%d windows_child=%d windows_message_only=%d\n",
        pid, guiGdi, guiUser, guiGdiError, gdi.total, gdi.dc, gdi.bitmap, gdi.brush, gdi.font,
        gdi.region, gdi.pen, gdi.palette, gdi.other, windows.topLevel, windows.child,
        windows.messageOnly);
    return 0;
}
