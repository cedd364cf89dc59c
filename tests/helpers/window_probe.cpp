// Test helper: where the installer's windows and their controls are, so that
// a test clicks them where a user would.
//   windows CLASS         one line per top-level window of that class:
//                         "hwnd=0x… visible=1 rect=L,T,R,B owner=0x… enabled=1"
//   layout ZIP FILE DPI WIDTH HEIGHT NAME...
//                         the named controls of layout FILE from skin ZIP, laid
//                         out at DPI in a client of WIDTH × HEIGHT at 100 %
//                         (0 for the layout's own size): "NAME=L,T,R,B"; a
//                         name written "+NAME" is shown first, "-NAME" hidden,
//                         "NAME=N" a tab layout showing its page N,
//                         "NAME@WxH" a control given that fixed size; these are
//                         not printed
//   post CLASS MESSAGE WPARAM
//                         posts MESSAGE (a number) with WPARAM and lParam 0 to
//                         the first visible top-level window of that class, as
//                         the system menu's Close does (274 61536): "posted=1"
//   serve                 answers requests from standard input, one a line:
//                         one of the commands above with its arguments, all
//                         separated by tabs (UTF-8); each answer ends with a
//                         line "<TAB>end CODE", CODE being what a run of its
//                         own would have exited with. Under the 32-bit build's
//                         emulation every start of a probe costs most of a
//                         second: a test's waits ask one probe many times.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "kit/attribute_parse.h"
#include "kit/builder.h"
#include "kit/control.h"
#include "kit/layout.h"
#include "kit/paint_manager.h"
#include "kit/tab_layout.h"

namespace {

struct Search {
    std::wstring className;
    HWND firstVisible = nullptr;
};

BOOL CALLBACK RememberFirstVisible(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    if (search->className != name || !::IsWindowVisible(window)) return TRUE;
    search->firstVisible = window;
    return FALSE;
}

BOOL CALLBACK PrintIfClass(HWND window, LPARAM context) {
    const auto* search = reinterpret_cast<const Search*>(context);
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    if (search->className != name) return TRUE;
    RECT rect = {};
    ::GetWindowRect(window, &rect);
    std::printf("hwnd=%p visible=%d rect=%ld,%ld,%ld,%ld owner=%p enabled=%d\n",
                static_cast<void*>(window), ::IsWindowVisible(window) ? 1 : 0, rect.left, rect.top,
                rect.right, rect.bottom, static_cast<void*>(::GetWindow(window, GW_OWNER)),
                ::IsWindowEnabled(window) ? 1 : 0);
    return TRUE;
}

using Arguments = std::vector<std::wstring>;

// The skin's bytes stay loaded between requests: the kit keeps a pointer to
// them, and a served probe lays out from the same zip again and again.
bool LoadSkin(const std::wstring& path) {
    static std::wstring loadedPath;
    static std::string zip;
    if (path == loadedPath && !zip.empty()) return true;
    std::ifstream file(path.c_str(), std::ios::binary);
    zip.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    loadedPath = path;
    tarn::kit::CPaintManagerUI::SetResourceZip(zip.data(), zip.size());
    return !zip.empty();
}

int PrintLayout(const Arguments& args) {
    using namespace tarn::kit;
    if (args.size() < 7) return 2;
    if (!LoadSkin(args[1])) {
        std::printf("no skin zip\n");
        return 1;
    }
    auto manager = std::make_unique<CPaintManagerUI>();
    manager->AttachRoot(BuildLayout(args[2], *manager, nullptr));
    CControlUI* root = manager->GetRoot();
    if (!root) {
        std::printf("no layout\n");
        return 1;
    }
    const int dpi = _wtoi(args[3].c_str());
    SIZE size = manager->Attributes().size;
    if (_wtoi(args[4].c_str()) > 0) size.cx = _wtoi(args[4].c_str());
    if (_wtoi(args[5].c_str()) > 0) size.cy = _wtoi(args[5].c_str());
    std::vector<std::wstring> printed;
    for (std::size_t i = 6; i < args.size(); ++i) {
        const wchar_t* arg = args[i].c_str();
        if (const wchar_t* page = std::wcschr(arg, L'=')) {
            const std::wstring name(arg, static_cast<std::size_t>(page - arg));
            CControlUI* control = manager->FindControl(name);
            auto* tab =
                control ? static_cast<CTabLayoutUI*>(control->GetInterface(L"TabLayout")) : nullptr;
            if (!tab || !tab->SelectItem(_wtoi(page + 1))) {
                std::printf("no page %ls\n", arg);
                return 1;
            }
            continue;
        }
        if (const wchar_t* size = std::wcschr(arg, L'@')) {
            // The message box widens its first line when it has no second.
            const std::wstring name(arg, static_cast<std::size_t>(size - arg));
            CControlUI* control = manager->FindControl(name);
            int width = 0;
            int height = 0;
            if (!control || std::swscanf(size + 1, L"%dx%d", &width, &height) != 2) {
                std::printf("no size for %ls\n", arg);
                return 1;
            }
            control->SetFixedWidth(width);
            control->SetFixedHeight(height);
            continue;
        }
        const bool show = arg[0] == L'+';
        if (!show && arg[0] != L'-') {
            printed.emplace_back(arg);
            continue;
        }
        CControlUI* changed = manager->FindControl(arg + 1);
        if (!changed) {
            std::printf("no control %ls\n", arg + 1);
            return 1;
        }
        changed->SetVisible(show);
    }
    LayoutTree(*root, RECT{0, 0, ScaleLength(size.cx, dpi), ScaleLength(size.cy, dpi)}, dpi);
    for (const std::wstring& name : printed) {
        CControlUI* control = manager->FindControl(name);
        if (!control) {
            std::printf("no control %ls\n", name.c_str());
            return 1;
        }
        const RECT& r = control->GetPos();
        std::printf("%ls=%ld,%ld,%ld,%ld\n", name.c_str(), r.left, r.top, r.right, r.bottom);
    }
    return 0;
}

int Run(const Arguments& args) {
    if (args.empty()) return 2;
    const std::wstring& command = args[0];
    if (command == L"windows" && args.size() == 2) {
        Search search{args[1], nullptr};
        ::EnumWindows(&PrintIfClass, reinterpret_cast<LPARAM>(&search));
        return 0;
    }
    if (command == L"layout") return PrintLayout(args);
    if (command == L"post" && args.size() == 4) {
        Search search{args[1], nullptr};
        ::EnumWindows(&RememberFirstVisible, reinterpret_cast<LPARAM>(&search));
        if (!search.firstVisible) return 1;
        const BOOL posted =
            ::PostMessageW(search.firstVisible, _wtoi(args[2].c_str()), _wtoi(args[3].c_str()), 0);
        std::printf("posted=%d\n", posted ? 1 : 0);
        return posted ? 0 : 1;
    }
    return 2;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty()) return {};
    const int length =
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                          length);
    return result;
}

Arguments SplitAtTabs(const std::wstring& line) {
    Arguments fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find(L'\t', start);
        fields.push_back(line.substr(start, tab == std::wstring::npos ? tab : tab - start));
        if (tab == std::wstring::npos) return fields;
        start = tab + 1;
    }
}

// Ends when standard input does: the test closes it, or its end takes the
// probe with it.
int Serve() {
    std::string line;
    char chunk[4096];
    while (std::fgets(chunk, sizeof chunk, stdin)) {
        line += chunk;
        if (line.back() != '\n' && !std::feof(stdin)) continue;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        const int code = line.empty() ? 2 : Run(SplitAtTabs(FromUtf8(line)));
        line.clear();
        std::printf("\tend %d\n", code);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 2 && std::wcscmp(argv[1], L"serve") == 0) return Serve();
    return Run(Arguments(argv + 1, argv + argc));
}
