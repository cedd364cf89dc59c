// The keyboard in a real kit window: Tab order with the system edit taking
// part, Space and Enter, the focus ring's pixels at each scale, and no route
// that resizes the window. Without a display they skip; the window-handling
// end-to-end test runs them on its Xvfb display, where a skip fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/edit.h"
#include "kit/option.h"
#include "kit/paint_manager.h"
#include "kit/window_impl_base.h"
#include "system/handles.h"

namespace tarn::kit {
namespace {

// Drives a real window with key and mouse messages and checks the focused control, the
// notifications and the painted pixels. The fixture writes this layout to a temporary folder as
// keys.xml, points the kit's resources there and creates the window from it. Key sends to
// whichever window has the system focus and then pumps the queue; KeysWindow records what the kit
// reports, and TakeNotes hands that over and empties the record. Tab order here is first, check,
// edit, last, because the disabled button is passed over. The fixed positions let mouse
// coordinates and ring pixels be read off the layout.
const char kLayout[] =
    R"(<Window size="240,160" caption="0,0,0,-1" focuscolor="#FFFF0000">
         <VerticalLayout bkcolor="#FFFFFFFF">
           <Button name="first" float="true" pos="20,10,100,40" text="一"/>
           <CheckBox name="check" float="true" pos="120,10,200,40" text="二"/>
           <Edit name="edit" float="true" pos="20,60,200,90"/>
           <Button name="off" float="true" pos="20,100,60,120" enabled="false"/>
           <Button name="last" float="true" pos="120,110,200,140" text="三"/>
         </VerticalLayout></Window>)";

// Names the window class and the layout for the base class, and turns each notification into a
// line of text that tests can compare as a list.
class KeysWindow : public WindowImplBase {
public:
    // In order of arrival; it grows until TakeNotes empties it.
    std::vector<std::wstring> notes;

protected:
    const wchar_t* GetWindowClassName() const override { return L"TarnKitKeysTest"; }
    std::wstring GetSkinFile() override { return L"keys.xml"; }
    void Notify(TNotifyUI& note) override {
        // Gives "click first" for a click on the control named first, and a dash where a note has
        // no sender.
        notes.push_back(note.sType + L" " + (note.pSender ? note.pSender->GetName() : L"-"));
    }
};

class KitKeys : public testing::Test {
protected:
    void SetUp() override {
        // Static, so the probe runs once per process and later tests reuse its answer.
        static const bool haveDisplay = [] {
            // Only Wine's ntdll exports this function. There an unset DISPLAY, for which the call
            // returns 0, settles the matter; otherwise creating a tiny hidden window decides.
            bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version");
            if (wine && GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) return false;
            HWND probe = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                         nullptr, nullptr);
            if (probe) DestroyWindow(probe);
            return probe != nullptr;
        }();
        if (!haveDisplay) GTEST_SKIP() << "no display for windows";
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = std::wstring(temp) + L"tarn_kit_keys_test";
        CreateDirectoryW(folder_.c_str(), nullptr);
        {
            // The inner block closes the file, and so flushes it, before the window is created and
            // reads it.
            UniqueStdioFile file(_wfopen((folder_ + L"\\keys.xml").c_str(), L"wb"));
            ASSERT_TRUE(file);
            std::fputs(kLayout, file.get());
        }
        // The resources are static and shared with other tests, so a zip set earlier is dropped
        // before the folder is set.
        CPaintManagerUI::SetResourceZip(nullptr, 0);
        CPaintManagerUI::SetResourcePath(folder_);
        // The styles the installer's boxes ask for, sizing frame included.
        ASSERT_TRUE(window_.Create(
            nullptr, L"keys", WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX,
            0, 40, 40));
        window_.ShowWindow(true);
        // Key follows the system focus, so the window needs it before the first key is sent.
        SetForegroundWindow(window_.GetHWND());
        ::SetFocus(window_.GetHWND());
        Pump();
    }
    // The file goes first because RemoveDirectoryW removes only empty folders. The resource path
    // is reset since it outlives this fixture.
    void TearDown() override {
        DeleteFileW((folder_ + L"\\keys.xml").c_str());
        RemoveDirectoryW(folder_.c_str());
        CPaintManagerUI::SetResourcePath(L"");
    }
    // Handles what is already queued and returns once the queue is empty; it never waits for new
    // messages.
    void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // A key as the system delivers it to the window with the focus.
    void Key(UINT key, bool shift = false) {
        // Sent messages do not update the thread's key state, so Shift is put into it by hand;
        // without that, Shift+Tab would look like a plain Tab.
        BYTE state[256] = {};
        GetKeyboardState(state);
        // The high bit of an entry marks the key as down.
        state[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(state);
        // Asked anew for each key, since the focus may by then be in the edit's own system window
        // and not in the kit's.
        HWND target = ::GetFocus() ? ::GetFocus() : window_.GetHWND();
        SendMessageW(target, WM_KEYDOWN, key, 1);
        // Bits 30 and 31 say that the key was down and is being released; the low word is the
        // repeat count. It goes to the same window as the key down, even if that moved the focus.
        SendMessageW(target, WM_KEYUP, key, 0xC0000001);
        state[VK_SHIFT] = 0;
        SetKeyboardState(state);
        Pump();
    }
    std::wstring Focused() {
        CControlUI* focus = window_.GetPaintManager().GetFocus();
        return focus ? focus->GetName() : L"(none)";
    }
    // Swapping leaves the window's list empty, so the next call returns only what came after this
    // one.
    std::vector<std::wstring> TakeNotes() {
        std::vector<std::wstring> notes;
        notes.swap(window_.notes);
        return notes;
    }
    // The edit's system window, or null if the control does not offer the Edit interface.
    HWND EditWindow() {
        auto* edit = static_cast<CEditUI*>(
            window_.GetPaintManager().FindControl(L"edit")->GetInterface(L"Edit"));
        return edit ? edit->NativeWindow() : nullptr;
    }

    std::wstring folder_;
    KeysWindow window_;
};

using Notes = std::vector<std::wstring>;

// No Tab has been pressed, so no control has the focus: the keys raise no notes, and Escape leaves
// the window open.
TEST_F(KitKeys, EnterAndEscapeDoNothingUntilTheKeyboardMovedTheFocus) {
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    Key(VK_SPACE);
    EXPECT_EQ(TakeNotes(), Notes{});
    EXPECT_EQ(Focused(), L"(none)");
    EXPECT_TRUE(IsWindow(window_.GetHWND()));
}

TEST_F(KitKeys, TabWalksTheOrderThroughTheEditAndWraps) {
    Key(VK_TAB);
    EXPECT_EQ(Focused(), L"first");
    EXPECT_EQ(TakeNotes(), Notes{L"setfocus first"});
    Key(VK_TAB);
    EXPECT_EQ(Focused(), L"check");
    Key(VK_TAB);
    EXPECT_EQ(Focused(), L"edit");
    // The edit's system window takes the keys now, and gives Tab back.
    ASSERT_NE(EditWindow(), nullptr);
    // The kit's focus and the system's are separate: the kit names the control, while the system
    // focus has to sit in the edit's child window for typing to reach it.
    EXPECT_EQ(::GetFocus(), EditWindow());
    Key(VK_TAB);
    EXPECT_EQ(Focused(), L"last");
    // Leaving the edit has to hand the system focus back, or later keys would still go to the
    // child window.
    EXPECT_EQ(::GetFocus(), window_.GetHWND());
    Key(VK_TAB);
    EXPECT_EQ(Focused(), L"first");
    Key(VK_TAB, true);
    EXPECT_EQ(Focused(), L"last");
    Key(VK_TAB, true);
    EXPECT_EQ(Focused(), L"edit");
    Key(VK_TAB, true);
    EXPECT_EQ(Focused(), L"check");
    EXPECT_EQ(::GetFocus(), window_.GetHWND());
    // Seven moves since the last TakeNotes and seven notes: passing through the edit's system
    // window must not add a second one.
    EXPECT_EQ(TakeNotes(),
              (Notes{L"setfocus check", L"setfocus edit", L"setfocus last", L"setfocus first",
                     L"setfocus last", L"setfocus edit", L"setfocus check"}));
}

TEST_F(KitKeys, SpacePressesAndTogglesEnterPressesButtonsOnly) {
    Key(VK_TAB);
    Key(VK_SPACE);
    Key(VK_RETURN);
    // One click per key, although Key sends both a key down and a key up.
    EXPECT_EQ(TakeNotes(), (Notes{L"setfocus first", L"click first", L"click first"}));
    Key(VK_TAB);
    // Drops the note of the focus change, so the list compared at the end holds only what Space
    // and Enter caused.
    TakeNotes();
    auto* check = static_cast<COptionUI*>(
        window_.GetPaintManager().FindControl(L"check")->GetInterface(L"Option"));
    ASSERT_NE(check, nullptr);
    Key(VK_SPACE);
    EXPECT_TRUE(check->IsSelected());
    Key(VK_RETURN);
    EXPECT_TRUE(check->IsSelected());
    Key(VK_SPACE);
    EXPECT_FALSE(check->IsSelected());
    // Two Space presses give two pairs, with click before selectchanged; the Enter between them
    // adds nothing.
    EXPECT_EQ(TakeNotes(), (Notes{L"click check", L"selectchanged check", L"click check",
                                  L"selectchanged check"}));
}

TEST_F(KitKeys, AClickTakesTheFocusWithoutTheRingAndEnterWaitsForTheKeyboard) {
    Key(VK_TAB);
    HWND window = window_.GetHWND();
    // The point 150,120 lies inside the button named last, which spans 120 to 200 across and 110
    // to 140 down.
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 120));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(150, 120));
    Pump();
    EXPECT_EQ(Focused(), L"last");
    EXPECT_FALSE(window_.GetPaintManager().IsFocusShown());
    // Discards the notes of Tab and the click, so that whatever is left below comes from Enter or
    // Space.
    TakeNotes();
    Key(VK_RETURN);
    Key(VK_SPACE);
    EXPECT_EQ(TakeNotes(), Notes{});
    // Tab goes on from the clicked control.
    Key(VK_TAB);
    // The clicked button is the last in the order, so going on from it wraps to the first.
    EXPECT_EQ(Focused(), L"first");
    EXPECT_TRUE(window_.GetPaintManager().IsFocusShown());
}

TEST_F(KitKeys, TheRingIsDrawnInTheFocusColourJustOutsideTheControlAtEachScale) {
    CPaintManagerUI& manager = window_.GetPaintManager();
    Key(VK_TAB);
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        manager.SetDPI(dpi);
        // RDW_UPDATENOW paints before the call returns, so the back buffer read below shows the
        // new scale.
        RedrawWindow(window_.GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const RECT rect = manager.FindControl(L"first")->GetPos();
        // Gives 2, 3 and 4 pixels at 96, 144 and 192 dpi.
        const int width = dpi / 48;  // 2 pixels at 100 %
        const int middle = (rect.top + rect.bottom) / 2;
        const COLORREF red = RGB(255, 0, 0);
        // A fallback colour handed to BackBufferPixel; it differs from red, so it cannot pass for
        // the ring.
        const COLORREF none = RGB(1, 2, 3);
        EXPECT_EQ(manager.BackBufferPixel(rect.left - 1, middle, none), red);
        EXPECT_EQ(manager.BackBufferPixel(rect.left - width, middle, none), red);
        // The ring covers columns left - width to left - 1. With left at 20 and a width of 2 those
        // are 18 and 19, and 17 must be free.
        EXPECT_NE(manager.BackBufferPixel(rect.left - width - 1, middle, none), red);
        // The right edge of a RECT is exclusive, so the ring starts at right itself and its
        // outermost column is right + width - 1.
        EXPECT_EQ(manager.BackBufferPixel(rect.right + width - 1, middle, none), red);
        EXPECT_EQ(manager.BackBufferPixel((rect.left + rect.right) / 2, rect.top - 1, none), red);
    }
    // Once the focus moves on, the old ring is gone.
    Key(VK_TAB);
    RedrawWindow(window_.GetHWND(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    const RECT rect = manager.FindControl(L"first")->GetPos();
    EXPECT_NE(manager.BackBufferPixel(rect.left - 1, (rect.top + rect.bottom) / 2, RGB(1, 2, 3)),
              RGB(255, 0, 0));
}

TEST_F(KitKeys, NoRouteResizesTheWindow) {
    HWND window = window_.GetHWND();
    RECT before;
    GetWindowRect(window, &before);
    struct Route {
        const char* name;
        void (*act)(HWND);
    };
    // The lambdas capture nothing, which is what lets them convert to the plain function pointer
    // in Route.
    const Route routes[] = {
        {"SC_SIZE", [](HWND w) { SendMessageW(w, WM_SYSCOMMAND, SC_SIZE, 0); }},
        {"SC_MAXIMIZE", [](HWND w) { SendMessageW(w, WM_SYSCOMMAND, SC_MAXIMIZE, 0); }},
        {"a caption double click",
         [](HWND w) { SendMessageW(w, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKELPARAM(60, 60)); }},
        {"ShowWindow maximise", [](HWND w) { ShowWindow(w, SW_MAXIMIZE); }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        route.act(window);
        Pump();
        RECT after;
        GetWindowRect(window, &after);
        // Only the size is compared, not the position, so a route that merely moved the window
        // would pass.
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
        // Undoes a maximised or minimised state, so one route cannot affect the next.
        ShowWindow(window, SW_RESTORE);
    }
    // Sizing borders never show in the hit test.
    LRESULT hit =
        SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(before.right - 1, before.bottom - 1));
    EXPECT_EQ(hit, HTCAPTION);
    // The system menu keeps moving, minimising and closing, not sizing.
    HMENU menu = GetSystemMenu(window, FALSE);
    ASSERT_NE(menu, nullptr);
    // GetMenuState returns -1 for a command the menu does not hold, which tells a removed entry
    // from one that is merely greyed.
    EXPECT_EQ(GetMenuState(menu, SC_SIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuState(menu, SC_MAXIMIZE, MF_BYCOMMAND), static_cast<UINT>(-1));
    for (UINT kept : {SC_MOVE, SC_MINIMIZE, SC_CLOSE})
        EXPECT_NE(GetMenuState(menu, kept, MF_BYCOMMAND), static_cast<UINT>(-1)) << kept;
    EXPECT_TRUE(GetWindowLongW(window, GWL_STYLE) & WS_SYSMENU);
}

}  // namespace
}  // namespace tarn::kit
