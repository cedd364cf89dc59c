// Test program: opens one layout of a skin zip as a real kit window and
// answers commands on standard input, one a line:
//   dump                 client size, window position, every named control's
//                        rectangle and the image files backgrounds drew
//   text NAME            the control's text
//   settext NAME TEXT    sets it
//   enable|disable NAME  show|hide NAME
//   writable NAME        makes an edit writable
//   resize W H           sets the client size (ResizeClient)
//   dpi N                re-scales the window (SetDPI)
//   close                asks the window to close
// Notifications arrive as "notify TYPE NAME". Every answer ends with "done".
// Usage: skin_viewer ZIP LAYOUT [--dpi N] [--at X,Y]
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <thread>

#include "kit/edit.h"
#include "kit/label.h"
#include "kit/paint_manager.h"
#include "kit/window_impl_base.h"
#include "report/text_encoding.h"
#include "system/handles.h"

namespace {

using namespace tarn::kit;

// Carries one command line from the reader thread to the window thread. lParam holds a
// heap-allocated std::string that the receiver must delete.
constexpr UINT kCommandMessage = WM_APP + 1;

// Flushes every line because stdout is fully buffered when it goes to a pipe, and a test waiting
// for "ready" or "done" would otherwise wait on text still held in this process.
void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Commands reach this window as posted messages, so controls are read and changed only on the
// thread that runs the message loop. The object lives on the stack of the free function Run, so it
// never deletes itself.
class ViewerWindow : public WindowImplBase {
public:
    explicit ViewerWindow(std::wstring layout) : layout_(std::move(layout)) {}

protected:
    const wchar_t* GetWindowClassName() const override { return L"TarnSkinViewer"; }
    std::wstring GetSkinFile() override { return layout_; }

    // The loading box's ring belongs to the installer; a label shows its frame.
    CControlUI* CreateControl(const wchar_t* className) override {
        if (std::wcscmp(className, L"RingLoading") == 0) return new CLabelUI;
        return nullptr;
    }

    void Notify(TNotifyUI& msg) override {
        // Written as soon as it arrives, so a notification delivered while a command is running
        // appears before that command's "done".
        Say("notify " + tarn::ToUtf8(msg.sType) + " " + tarn::ToUtf8(msg.pSender->GetName()));
    }

    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam,
                                bool& handled) override {
        if (message == kCommandMessage) {
            handled = true;
            // Ownership came with the message: the string stays valid while Run reads it by
            // reference and is freed right after.
            auto* line = reinterpret_cast<std::string*>(lParam);
            Run(*line);
            delete line;
            return 0;
        }
        if (message == WM_DPICHANGED) {
            handled = true;
            // The low word of wParam is the new horizontal DPI. The scale is set before the window
            // takes the rectangle Windows suggests, so a layout caused by the move already uses
            // it.
            m_pm.SetDPI(LOWORD(wParam));
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(GetHWND(), nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        handled = false;
        return 0;
    }

    // The quit message ends MessageLoop, which lets the free function Run go on to its cleanup.
    void OnFinalMessage(HWND) override { PostQuitMessage(0); }

private:
    // Walks the tree depth first, each parent before its children. An unnamed control gets no
    // "control" line, but its children are still visited.
    void Dump(CControlUI* control) {
        if (!control) return;
        const RECT& r = control->GetPos();
        if (!control->GetName().empty()) {
            char line[256];
            std::snprintf(line, sizeof line, "control %s %ld %ld %ld %ld %d %d",
                          tarn::ToUtf8(control->GetName()).c_str(), r.left, r.top, r.right,
                          r.bottom, control->IsVisible() ? 1 : 0, control->IsEnabled() ? 1 : 0);
            Say(line);
        }
        if (!control->GetLastBkImageFile().empty()) {
            // The dash keeps the file name in the third field when the control has no name.
            std::string name = control->GetName().empty() ? "-" : tarn::ToUtf8(control->GetName());
            Say("bkimage " + name + " " + tarn::ToUtf8(control->GetLastBkImageFile()));
        }
        for (int i = 0; i < control->GetCount(); ++i)
            Dump(control->GetItemAt(i));
    }

    // Splits at the first two spaces only, so the last part keeps its own: "settext title Hello
    // big world" gives the name "title" and the argument "Hello big world".
    void Run(const std::string& line) {
        std::string command = line.substr(0, line.find(' '));
        // The size check covers a line without a space: for "dump", substr(5) on four characters
        // would throw.
        std::string rest = line.size() > command.size() ? line.substr(command.size() + 1) : "";
        std::string name = rest.substr(0, rest.find(' '));
        std::string argument = rest.size() > name.size() ? rest.substr(name.size() + 1) : "";
        // Looked up for every command, though "dump", "resize", "dpi" and "close" ignore the
        // result. For "resize 800 600" the name is simply "800".
        CControlUI* control = m_pm.FindControl(tarn::FromUtf8(name));
        if (command == "dump") {
            // Paint first, so the answer tells what is on the screen.
            UpdateWindow(GetHWND());
            RECT client, window;
            GetClientRect(GetHWND(), &client);
            GetWindowRect(GetHWND(), &window);
            char text[128];
            std::snprintf(text, sizeof text, "client %ld %ld", client.right, client.bottom);
            Say(text);
            std::snprintf(text, sizeof text, "window %ld %ld %ld %ld", window.left, window.top,
                          window.right, window.bottom);
            Say(text);
            std::snprintf(text, sizeof text, "dpi %d", m_pm.GetDPI());
            Say(text);
            Dump(m_pm.GetRoot());
        } else if (command == "text" && control) {
            Say("text " + name + " " + tarn::ToUtf8(control->GetText()));
        } else if (command == "settext" && control) {
            control->SetText(tarn::FromUtf8(argument));
        } else if ((command == "enable" || command == "disable") && control) {
            control->SetEnabled(command == "enable");
        } else if ((command == "show" || command == "hide") && control) {
            control->SetVisible(command == "show");
        } else if (command == "writable" && control && control->GetInterface(L"Edit")) {
            static_cast<CEditUI*>(control->GetInterface(L"Edit"))->SetReadOnly(false);
        } else if (command == "resize") {
            ResizeClient(std::atoi(name.c_str()), std::atoi(argument.c_str()));
        } else if (command == "dpi") {
            m_pm.SetDPI(std::atoi(name.c_str()));
        } else if (command == "close") {
            Close(IDOK);
        } else {
            // Also reached when a known command names a control that isn't there, or when
            // "writable" names something that is not an edit.
            Say("unknown " + line);
        }
        Say("done");
    }

    std::wstring layout_;
};

// Lines of standard input become messages to the window thread.
void ReadCommands(HWND window) {
    char buffer[1024];
    while (std::fgets(buffer, sizeof buffer, stdin)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        // A blank line is dropped here and gets no answer, not even "done".
        if (line.empty()) continue;
        // The string is allocated because PostMessage returns before the window thread has read
        // it. End of input ends only this loop; the window stays open.
        PostMessageW(window, kCommandMessage, 0, reinterpret_cast<LPARAM>(new std::string(line)));
    }
}

}  // namespace

int Run(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: skin_viewer ZIP LAYOUT [--dpi N] [--at X,Y]\n");
        return 2;
    }
    int dpi = 0, x = 40, y = 40;
    // Options are read in pairs: with "--dpi 144 --at 100,50" argc is 7 and i takes 3 and 5. A
    // last option without a value is ignored.
    for (int i = 3; i + 1 < argc; i += 2) {
        if (std::wcscmp(argv[i], L"--dpi") == 0) dpi = _wtoi(argv[i + 1]);
        // A value of "100" alone sets x and leaves y at 40.
        if (std::wcscmp(argv[i], L"--at") == 0) std::swscanf(argv[i + 1], L"%d,%d", &x, &y);
    }
    // Declared outside the window's block because the kit keeps a pointer to these bytes instead
    // of copying them.
    std::string zip;
    if (FILE* file = _wfopen(argv[1], L"rb")) {
        char buffer[65536];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            zip.append(buffer, got);
        std::fclose(file);
    }
    // Catches a file that could not be opened as well as an empty one.
    if (zip.empty()) {
        std::fprintf(stderr, "cannot read the skin zip\n");
        return 1;
    }
    tarn::OleScope ole;
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourceZip(zip.data(), zip.size());
    {
        // The inner block destroys the window before Shutdown runs.
        ViewerWindow window(argv[2]);
        // The scale is set before Create, so the window is built at it from the start. Without
        // --dpi, the primary monitor's value is used.
        window.GetPaintManager().SetDPI(dpi > 0 ? dpi : CPaintManagerUI::GetPrimaryMonitorDPI());
        if (!window.Create(nullptr, argv[2], WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, x, y)) {
            std::fprintf(stderr, "the window was not created\n");
            return 1;
        }
        window.ShowWindow(true);
        Say("ready");
        // Detached because the thread can block in fgets indefinitely, so joining it could keep
        // the program from ending.
        std::thread(ReadCommands, window.GetHWND()).detach();
        CPaintManagerUI::MessageLoop();
    }
    CPaintManagerUI::Shutdown();
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    int code = Run(argc, argv);
    std::fflush(stdout);
    // The reader thread may still wait on standard input.
    ExitProcess(static_cast<UINT>(code));
}
