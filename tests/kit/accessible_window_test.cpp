// A real kit window read and worked through oleacc as a screen reader does,
// in this process and on the window's thread. Needs a display: it skips
// without one, and the accessibility end-to-end test runs it on Xvfb.
#include "kit/accessible_window.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "kit/attribute_parse.h"
#include "kit/paint_manager.h"
#include "kit/progress.h"
#include "kit/window_impl_base.h"
#include "system/handles.h"

namespace tarn::kit {
namespace {

// Writes reader.xml to a temporary folder and points the resource lookup at it, so the window
// under test loads its skin from a real file.
class KitAccessible : public testing::Test {
protected:
    void SetUp() override {
        // Being static, the probe runs once per process and later tests reuse its answer.
        static const bool haveDisplay = [] {
            // Wine's ntdll exports wine_get_version and the Windows one does not. Under Wine a
            // missing DISPLAY settles the matter before a window is tried; otherwise creating a
            // small hidden window is the test.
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
        folder_ = std::wstring(temp) + L"tarn_kit_accessible_test";
        CreateDirectoryW(folder_.c_str(), nullptr);
        UniqueStdioFile file(_wfopen((folder_ + L"\\reader.xml").c_str(), L"wb"));
        ASSERT_TRUE(file);
        // The order of the four controls fixes their child ids, 1 for title to 4 for bar, which
        // both tests use as numbers. The floating ones have explicit positions that do not
        // overlap, so each hit test has one possible answer.
        std::fputs(R"(<Window size="200,120"><VerticalLayout bkcolor="#FFFFFFFF">
              <Label name="title" height="20" text="安装" />
              <CheckBox name="agree" float="true" pos="10,30,90,50" text="同意" />
              <Button name="go" float="true" pos="10,60,90,90" text="OK" enabled="false" />
              <Progress name="bar" float="true" pos="100,60,190,64" value="25" />
            </VerticalLayout></Window>)",
                   file.get());
        // Closing flushes the text to disk before a window opens the file to read it.
        file.reset();
        CPaintManagerUI::SetResourceZip(nullptr, 0);
        CPaintManagerUI::SetResourcePath(folder_);
    }
    void TearDown() override {
        // RemoveDirectoryW refuses a folder that is not empty, so the file goes first.
        DeleteFileW((folder_ + L"\\reader.xml").c_str());
        RemoveDirectoryW(folder_.c_str());
        CPaintManagerUI::SetResourcePath(L"");
    }

    std::wstring folder_;
};

class ReaderWindow : public WindowImplBase {
public:
    std::vector<std::wstring> notes;

protected:
    const wchar_t* GetWindowClassName() const override { return L"TarnKitReaderTest"; }
    std::wstring GetSkinFile() override { return L"reader.xml"; }
    void Notify(TNotifyUI& msg) override {
        notes.push_back(msg.sType + L" " + msg.pSender->GetName());
    }
};

// Runs this thread's message loop until done holds or the time is up. The window and the event
// hook live on this thread, so sleeping alone would deliver nothing. done is asked once more at
// the end, so a condition met by the last batch still counts.
bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds = 3000) {
    DWORD start = GetTickCount();
    // Unsigned subtraction gives the right elapsed time even when the tick count wraps around to
    // 0.
    while (!done() && GetTickCount() - start < milliseconds) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        Sleep(5);
    }
    return done();
}

VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// When text stays null, as after a failed call, the result is the same as for a control without a
// name. The string is copied out before owned frees the BSTR.
std::wstring Name(IAccessible* object, long id) {
    BSTR text = nullptr;
    object->get_accName(Child(id), &text);
    UniqueBstr owned(text);
    return text ? text : L"";
}

// Answers -1 for a failed call or a role that is not a number, since oleacc also allows a role
// given as a string.
long Role(IAccessible* object, long id) {
    VARIANT role;
    VariantInit(&role);
    return SUCCEEDED(object->get_accRole(Child(id), &role)) && role.vt == VT_I4 ? role.lVal : -1;
}

long State(IAccessible* object, long id) {
    VARIANT state;
    VariantInit(&state);
    return SUCCEEDED(object->get_accState(Child(id), &state)) && state.vt == VT_I4 ? state.lVal
                                                                                   : -1;
}

struct Event {
    DWORD event;
    long child;
};
// Kept global because a WinEvent callback gets no pointer of the caller's own.
std::vector<Event> g_events;
HWND g_window = nullptr;

// The hook is out of context, so this runs on the thread that set it, while that thread pumps
// messages; the list therefore needs no lock. Events from other windows and other parts of this
// window are dropped.
void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    if (window == g_window && object == OBJID_CLIENT) g_events.push_back(Event{event, child});
}

// Searches everything since the last clear and removes nothing, so a second wait for the same
// event and child would be met by the first one.
bool Saw(DWORD event, long child) {
    for (const Event& e : g_events) {
        if (e.event == event && e.child == child) return true;
    }
    return false;
}

TEST_F(KitAccessible, ReaderSeesNamesRolesStatesAndScreenLocationsAtEachScale) {
    // Declared first and so destroyed last, after the COM pointers below are released.
    OleScope ole;
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        ReaderWindow window;
        window.GetPaintManager().SetDPI(dpi);
        ASSERT_TRUE(window.Create(nullptr, L"读屏", WS_POPUP, 0, 30, 40));
        window.ShowWindow(true);
        ComPtr<IAccessible> object;
        // Goes through WM_GETOBJECT as a reader's request does. OBJID_CLIENT is a negative
        // constant, hence the cast to DWORD.
        ASSERT_EQ(AccessibleObjectFromWindow(window.GetHWND(), static_cast<DWORD>(OBJID_CLIENT),
                                             kIidAccessible, object.put_void()),
                  S_OK);
        LONG count = 0;
        ASSERT_EQ(object->get_accChildCount(&count), S_OK);
        ASSERT_EQ(count, 4);
        EXPECT_EQ(Name(object.get(), CHILDID_SELF), L"读屏");
        EXPECT_EQ(Role(object.get(), CHILDID_SELF), ROLE_SYSTEM_CLIENT);

        struct Row {
            const wchar_t* name;
            long role;
            long state;
            RECT at100;
        };
        const Row rows[] = {
            {L"安装", ROLE_SYSTEM_STATICTEXT, 0, {0, 0, 200, 20}},
            {L"同意", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_FOCUSABLE, {10, 30, 90, 50}},
            {L"OK", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_UNAVAILABLE, {10, 60, 90, 90}},
            {L"", ROLE_SYSTEM_PROGRESSBAR, 0, {100, 60, 190, 64}},
        };
        POINT origin{0, 0};
        // accLocation answers in screen pixels, while the layout is relative to the client area,
        // so the client origin is added.
        ClientToScreen(window.GetHWND(), &origin);
        for (long id = 1; id <= 4; ++id) {
            const Row& row = rows[id - 1];
            SCOPED_TRACE(id);
            EXPECT_EQ(Name(object.get(), id), row.name);
            EXPECT_EQ(Role(object.get(), id), row.role);
            EXPECT_EQ(State(object.get(), id), row.state);
            LONG left, top, width, height;
            ASSERT_EQ(object->accLocation(&left, &top, &width, &height, Child(id)), S_OK);
            EXPECT_EQ(left, origin.x + ScaleLength(row.at100.left, dpi));
            EXPECT_EQ(top, origin.y + ScaleLength(row.at100.top, dpi));
            // Width is the difference of two scaled edges, not a scaled width, so it agrees with
            // how the edges were rounded. For the check box at 144 dpi the edges 10 and 90 become
            // 15 and 135, giving 120.
            EXPECT_EQ(width, ScaleLength(row.at100.right, dpi) - ScaleLength(row.at100.left, dpi));
            EXPECT_EQ(height, ScaleLength(row.at100.bottom, dpi) - ScaleLength(row.at100.top, dpi));
            VARIANT hit;
            ASSERT_EQ(object->accHitTest(left + width / 2, top + height / 2, &hit), S_OK);
            EXPECT_EQ(hit.vt == VT_I4 ? hit.lVal : -1, id);
        }
        BSTR value = nullptr;
        ASSERT_EQ(object->get_accValue(Child(4), &value), S_OK);
        UniqueBstr ownedValue(value);
        EXPECT_STREQ(value, L"25%");
        DestroyWindow(window.GetHWND());
    }
}

TEST_F(KitAccessible, DefaultActionsClickAndChangesRaiseWinEvents) {
    OleScope ole;
    ReaderWindow window;
    ASSERT_TRUE(window.Create(nullptr, L"reader", WS_POPUP, 0, 30, 40));
    window.ShowWindow(true);
    g_window = window.GetHWND();
    g_events.clear();
    // The range from FOCUS to VALUECHANGE also takes in STATECHANGE. Events arrive through this
    // thread's message queue, which is why the checks for them sit inside PumpUntil.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr,
                                         &OnEvent, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    ComPtr<IAccessible> object;
    ASSERT_EQ(AccessibleObjectFromWindow(window.GetHWND(), static_cast<DWORD>(OBJID_CLIENT),
                                         kIidAccessible, object.put_void()),
              S_OK);

    // The check box: the same notifications as a mouse click, then checked.
    BSTR action = nullptr;
    ASSERT_EQ(object->get_accDefaultAction(Child(2), &action), S_OK);
    UniqueBstr ownedAction(action);
    EXPECT_STREQ(action, L"Check");
    ASSERT_EQ(object->accDoDefaultAction(Child(2)), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return window.notes.size() >= 2; }));
    EXPECT_EQ(window.notes, (std::vector<std::wstring>{L"click agree", L"selectchanged agree"}));
    EXPECT_EQ(State(object.get(), 2), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(PumpUntil([] { return Saw(EVENT_OBJECT_STATECHANGE, 2); }));

    // A disabled button does nothing; enabled, it clicks.
    EXPECT_HRESULT_FAILED(object->accDoDefaultAction(Child(3)));
    // A condition that never holds spends the full 200 ms, giving a wrongly sent click time to
    // show up before the count is checked.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(window.notes.size(), 2u);
    CPaintManagerUI& manager = window.GetPaintManager();
    manager.FindControl(L"go")->SetEnabled(true);
    EXPECT_TRUE(PumpUntil([] { return Saw(EVENT_OBJECT_STATECHANGE, 3); }));
    ASSERT_EQ(object->accDoDefaultAction(Child(3)), S_OK);
    ASSERT_TRUE(PumpUntil([&] { return window.notes.size() >= 3; }));
    EXPECT_EQ(window.notes.back(), L"click go");

    // Focus and value changes.
    manager.SetFocus(manager.FindControl(L"go"));
    EXPECT_TRUE(PumpUntil([] { return Saw(EVENT_OBJECT_FOCUS, 3); }));
    VARIANT focus;
    ASSERT_EQ(object->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.vt == VT_I4 ? focus.lVal : -1, 3);
    EXPECT_EQ(State(object.get(), 3), STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    // The cast is unchecked, so the name passed to GetInterface must match the class it is cast
    // to.
    static_cast<CProgressUI*>(manager.FindControl(L"bar")->GetInterface(L"Progress"))->SetValue(60);
    EXPECT_TRUE(PumpUntil([] { return Saw(EVENT_OBJECT_VALUECHANGE, 4); }));
    BSTR value = nullptr;
    ASSERT_EQ(object->get_accValue(Child(4), &value), S_OK);
    UniqueBstr ownedValue(value);
    EXPECT_STREQ(value, L"60%");
    UnhookWinEvent(hook);

    // The reader keeps its object after the window is gone: it fails, no crash.
    DestroyWindow(window.GetHWND());
    LONG count = 0;
    EXPECT_HRESULT_FAILED(object->get_accChildCount(&count));
    EXPECT_HRESULT_FAILED(object->accDoDefaultAction(Child(2)));
    BSTR name = nullptr;
    EXPECT_HRESULT_FAILED(object->get_accName(Child(1), &name));
    EXPECT_EQ(name, nullptr);
}

}  // namespace
}  // namespace tarn::kit
