// Test helper: where the installer's windows and their controls are, so that
// a test clicks them where a user would.
//   windows CLASS         one line per top-level window of that class:
//                         "hwnd=0x… visible=1 rect=L,T,R,B owner=0x…"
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
#include <windows.h>

#include <cstdio>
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
    std::printf("hwnd=%p visible=%d rect=%ld,%ld,%ld,%ld owner=%p\n", static_cast<void*>(window),
                ::IsWindowVisible(window) ? 1 : 0, rect.left, rect.top, rect.right, rect.bottom,
                static_cast<void*>(::GetWindow(window, GW_OWNER)));
    return TRUE;
}

int PrintLayout(int argc, wchar_t** argv) {
    using namespace tarn::kit;
    if (argc < 8) return 2;
    std::ifstream file(argv[2], std::ios::binary);
    const std::string zip((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (zip.empty()) {
        std::printf("no skin zip\n");
        return 1;
    }
    CPaintManagerUI::SetResourceZip(zip.data(), zip.size());
    auto manager = std::make_unique<CPaintManagerUI>();
    manager->AttachRoot(BuildLayout(argv[3], *manager, nullptr));
    CControlUI* root = manager->GetRoot();
    if (!root) {
        std::printf("no layout\n");
        return 1;
    }
    const int dpi = _wtoi(argv[4]);
    SIZE size = manager->Attributes().size;
    if (_wtoi(argv[5]) > 0) size.cx = _wtoi(argv[5]);
    if (_wtoi(argv[6]) > 0) size.cy = _wtoi(argv[6]);
    std::vector<std::wstring> printed;
    for (int i = 7; i < argc; ++i) {
        if (const wchar_t* page = std::wcschr(argv[i], L'=')) {
            const std::wstring name(argv[i], static_cast<std::size_t>(page - argv[i]));
            CControlUI* control = manager->FindControl(name);
            auto* tab =
                control ? static_cast<CTabLayoutUI*>(control->GetInterface(L"TabLayout")) : nullptr;
            if (!tab || !tab->SelectItem(_wtoi(page + 1))) {
                std::printf("no page %ls\n", argv[i]);
                return 1;
            }
            continue;
        }
        if (const wchar_t* size = std::wcschr(argv[i], L'@')) {
            // The message box widens its first line when it has no second.
            const std::wstring name(argv[i], static_cast<std::size_t>(size - argv[i]));
            CControlUI* control = manager->FindControl(name);
            int width = 0;
            int height = 0;
            if (!control || std::swscanf(size + 1, L"%dx%d", &width, &height) != 2) {
                std::printf("no size for %ls\n", argv[i]);
                return 1;
            }
            control->SetFixedWidth(width);
            control->SetFixedHeight(height);
            continue;
        }
        const bool show = argv[i][0] == L'+';
        if (!show && argv[i][0] != L'-') {
            printed.emplace_back(argv[i]);
            continue;
        }
        CControlUI* changed = manager->FindControl(argv[i] + 1);
        if (!changed) {
            std::printf("no control %ls\n", argv[i] + 1);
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

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    const std::wstring command = argv[1];
    if (command == L"windows" && argc == 3) {
        Search search{argv[2], nullptr};
        ::EnumWindows(&PrintIfClass, reinterpret_cast<LPARAM>(&search));
        return 0;
    }
    if (command == L"layout") return PrintLayout(argc, argv);
    if (command == L"post" && argc == 5) {
        Search search{argv[2], nullptr};
        ::EnumWindows(&RememberFirstVisible, reinterpret_cast<LPARAM>(&search));
        if (!search.firstVisible) return 1;
        const BOOL posted = ::PostMessageW(search.firstVisible, _wtoi(argv[3]), _wtoi(argv[4]), 0);
        std::printf("posted=%d\n", posted ? 1 : 0);
        return posted ? 0 : 1;
    }
    return 2;
}
