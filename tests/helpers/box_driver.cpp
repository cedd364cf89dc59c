// Test program: shows one of the installer's boxes or page windows with the
// real skin and reports on standard output what an end-to-end test needs to
// work it from outside:
//   dpi N                            the box's scale
//   rect NAME L T R B                a visible control's rectangle, screen pixels
//   hidden NAME                      a control the box hides
//   text NAME TEXT                   a control's text
//   bk NAME IMAGE                    its background image, when it has one
//   ring IMAGE                       the ring's frame image, twice, 300 ms apart
//   ready                            everything above is out
//   answer=N | closed=N              when the box has gone
// Usage:
//   box_driver message warning|question|half|error
//   box_driver option
//   box_driver loading CLOSE_AFTER_MS [FINISH_FILE]
//     (the wait is also over as soon as FINISH_FILE exists)
//   box_driver agreement | privacy
// The message presets are below. The skin is read from
// %TARN_BUILD_DIR%/payload/skin.zip (a Linux path, reached through Z:).
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit/paint_manager.h"
#include "kit/window_impl_base.h"
#include "report/text_encoding.h"
#include "system/handles.h"
#include "ui/agreement_window.h"
#include "ui/loading_box.h"
#include "ui/message_box.h"
#include "ui/snap_dpi.h"

namespace {

using tarn::kit::CControlUI;
using tarn::kit::CPaintManagerUI;
using tarn::kit::WindowImplBase;

constexpr UINT kReportDelayMs = 400;
constexpr UINT kRingGapMs = 300;

void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

const wchar_t* g_windowClass = L"messagebox";
std::vector<const wchar_t*> g_names;
std::vector<char> g_skin;
tarn::CLoadingBox* g_loadingBox = nullptr;

// The kit keeps its window object in the window's user data.
WindowImplBase* FindBox() {
    HWND window = FindWindowW(g_windowClass, nullptr);
    if (!window) return nullptr;
    return reinterpret_cast<WindowImplBase*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void SayRing(CPaintManagerUI& manager) {
    if (CControlUI* ring = manager.FindControl(L"ring_loading"))
        Say("ring " + tarn::ToUtf8(ring->GetBkImage()));
}

void CALLBACK SecondRingLook(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (WindowImplBase* box = FindBox()) SayRing(box->GetPaintManager());
    Say("ready");
}

void CALLBACK Report(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    WindowImplBase* box = FindBox();
    if (!box) {
        Say("no-window");
        return;
    }
    CPaintManagerUI& manager = box->GetPaintManager();
    Say("dpi " + std::to_string(manager.GetDPI()));
    RECT window;
    GetWindowRect(box->GetHWND(), &window);
    Say("rect window " + std::to_string(window.left) + " " + std::to_string(window.top) + " " +
        std::to_string(window.right) + " " + std::to_string(window.bottom));
    for (const wchar_t* name : g_names) {
        CControlUI* control = manager.FindControl(name);
        if (!control) {
            Say("missing " + tarn::ToUtf8(name));
            continue;
        }
        bool shown = true;
        for (CControlUI* at = control; at; at = at->GetParent())
            shown = shown && at->IsVisible();
        if (!shown) {
            Say("hidden " + tarn::ToUtf8(name));
        } else {
            RECT rect = control->GetPos();
            POINT topLeft{rect.left, rect.top}, bottomRight{rect.right, rect.bottom};
            ClientToScreen(box->GetHWND(), &topLeft);
            ClientToScreen(box->GetHWND(), &bottomRight);
            Say("rect " + tarn::ToUtf8(name) + " " + std::to_string(topLeft.x) + " " +
                std::to_string(topLeft.y) + " " + std::to_string(bottomRight.x) + " " +
                std::to_string(bottomRight.y));
        }
        Say("text " + tarn::ToUtf8(name) + " " + tarn::ToUtf8(control->GetText()));
        if (!control->GetBkImage().empty())
            Say("bk " + tarn::ToUtf8(name) + " " + tarn::ToUtf8(control->GetBkImage()));
    }
    if (manager.FindControl(L"ring_loading")) {
        SayRing(manager);
        SetTimer(nullptr, 0, kRingGapMs, SecondRingLook);
        return;
    }
    Say("ready");
}

void CALLBACK CloseLoadingBox(HWND, UINT, UINT_PTR timer, DWORD) {
    KillTimer(nullptr, timer);
    if (g_loadingBox) g_loadingBox->Finish();
}

std::wstring g_finishFile;

void CALLBACK LookForFinishFile(HWND, UINT, UINT_PTR timer, DWORD) {
    if (GetFileAttributesW(g_finishFile.c_str()) == INVALID_FILE_ATTRIBUTES) return;
    KillTimer(nullptr, timer);
    if (g_loadingBox) g_loadingBox->Finish();
}

// Texts live here rather than on the command line, which Wine converts
// through the Linux locale.
struct MessagePreset {
    const wchar_t* name;
    UINT flags;
    const wchar_t* confirm;
    const wchar_t* second;
    const wchar_t* firstLine;
    const wchar_t* secondLine;
    const wchar_t* caption;
    const wchar_t* link;
};

const MessagePreset kPresets[] = {
    {L"warning", 48, L"我知道了", nullptr, L"磁盘空间不足，请清理后重试。", nullptr, L"提示",
     nullptr},
    {L"question", 36, L"立即安装", L"取消", L"检测到鹰隼助理正在运行",
     L"继续安装将关闭正在运行的程序。", L"提示", L"查看详情"},
    // One of the two button texts only.
    {L"half", 36, L"立即安装", nullptr, L"检测到旧版本", nullptr, nullptr, nullptr},
    {L"error", 16, L"确定", nullptr,
     L"安装目录不可写入，请选择其他目录后重试，或者以管理员身份重新运行安装程序。", nullptr,
     L"安装失败", nullptr},
};

const MessagePreset* FindPreset(const wchar_t* name) {
    for (const auto& preset : kPresets) {
        if (std::wcscmp(preset.name, name) == 0) return &preset;
    }
    return nullptr;
}

bool LoadSkin() {
    wchar_t buildDir[MAX_PATH];
    DWORD length = GetEnvironmentVariableW(L"TARN_BUILD_DIR", buildDir, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    std::wstring path = L"Z:" + std::wstring(buildDir) + L"/payload/skin.zip";
    for (wchar_t& c : path) {
        if (c == L'/') c = L'\\';
    }
    std::ifstream file(path.c_str(), std::ios::binary);
    if (!file) return false;
    g_skin.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (g_skin.empty()) return false;
    CPaintManagerUI::SetResourceZip(g_skin.data(), g_skin.size());
    return true;
}

int Usage() {
    Say("usage: box_driver message|option|loading|agreement|privacy ...");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return Usage();
    tarn::OleScope ole;
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    if (!LoadSkin()) {
        Say("no-skin");
        return 3;
    }
    std::wstring mode = argv[1];
    SetTimer(nullptr, 0, kReportDelayMs, Report);
    int result = 0;
    if (mode == L"message" && argc == 3) {
        const MessagePreset* preset = FindPreset(argv[2]);
        if (!preset) return Usage();
        g_names = {L"btn_ok",   L"btn_no",    L"label_no",  L"btn_close",   L"btn_link",
                   L"txt_icon", L"txt_tips1", L"txt_tips2", L"txt_caption", L"options_lyt"};
        result =
            tarn::ShowMessageBox(preset->confirm, preset->second, nullptr, preset->firstLine,
                                 preset->secondLine, preset->caption, preset->flags, preset->link);
        Say("answer=" + std::to_string(result));
    } else if (mode == L"option") {
        g_names = {L"btn_ok",  L"btn_no",    L"btn_close", L"check_1",
                   L"check_2", L"txt_tips1", L"txt_tips2"};
        result = tarn::ShowOptionBox(L"取消", L"保留旧版本的用户数据", nullptr,
                                     L"发现旧版本的鹰隼助理，请选择如何处理旧版本的用户数据。",
                                     L"提示", L"确定", L"删除旧版本的用户数据");
        Say("answer=" + std::to_string(result));
    } else if (mode == L"loading" && (argc == 3 || argc == 4)) {
        g_windowClass = L"loadingbox";
        g_names = {L"txt_caption", L"txt_info", L"ring_loading", L"btn_close"};
        auto* box = new tarn::CLoadingBox;
        g_loadingBox = box;
        box->Create(nullptr, L"",
                    WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, 0, 0,
                    480, 140);
        box->SetCaption(L"提示");
        box->SetInfo(L"正在卸载旧版本，请稍候...");
        box->GetPaintManager().SetDPI(tarn::SnapDpi(CPaintManagerUI::GetPrimaryMonitorDPI()));
        box->CenterWindow();
        SetTimer(nullptr, 0, static_cast<UINT>(std::wcstoul(argv[2], nullptr, 10)),
                 CloseLoadingBox);
        if (argc == 4) {
            g_finishFile = argv[3];
            SetTimer(nullptr, 0, 100, LookForFinishFile);
        }
        UINT code = box->ShowModal();
        g_loadingBox = nullptr;
        delete box;
        Say("closed=" + std::to_string(code));
    } else if (mode == L"agreement" || mode == L"privacy") {
        g_windowClass = L"wnd_user_argment";
        g_names = {L"btn_close", L"label_title",
                   mode == L"agreement" ? L"agreement_browser" : L"privacy_browser"};
        if (mode == L"agreement") {
            tarn::ShowAgreementWindow(nullptr);
        } else {
            tarn::ShowPrivacyWindow(nullptr);
        }
        Say("closed");
    } else {
        return Usage();
    }
    CPaintManagerUI::Shutdown();
    return 0;
}
