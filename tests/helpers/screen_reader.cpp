// Test program acting as a screen reader: reaches a window's client object
// through oleacc (AccessibleObjectFromWindow, across processes) and reads or
// acts on it, as Narrator and other MSAA clients do.
//   tree WINDOW              one line for the window ("self ...") and one per
//                            child: "child ID ROLE STATE LEFT TOP WIDTH HEIGHT
//                            |NAME|VALUE|ACTION"
//   do WINDOW NAME           the default action of the first shown child of
//                            that name; prints "did ID" or the failure
//   focus WINDOW             the focused child: "focus ID"
//   wait WINDOW NAME SECONDS waits until a shown child of that name appears
//   events WINDOW SECONDS    WinEvents of the window's client area until the
//                            time is up: "event focus|state|value|name ID"
// WINDOW is class:NAME or title:TEXT. Exit code 0 unless something failed.
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "kit/accessible_window.h"
#include "report/text_encoding.h"
#include "system/handles.h"

namespace {

using tarn::ComPtr;

// Flushes after each line, since output to a pipe is otherwise held back and a waiting test would
// not see "listening" in time.
void Say(const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Roles outside the list become "other", so the field is a single word in each line.
const char* RoleWord(long role) {
    switch (role) {
        case ROLE_SYSTEM_PUSHBUTTON:
            return "pushbutton";
        case ROLE_SYSTEM_CHECKBUTTON:
            return "checkbutton";
        case ROLE_SYSTEM_RADIOBUTTON:
            return "radiobutton";
        case ROLE_SYSTEM_STATICTEXT:
            return "statictext";
        case ROLE_SYSTEM_TEXT:
            return "text";
        case ROLE_SYSTEM_PROGRESSBAR:
            return "progressbar";
        case ROLE_SYSTEM_LINK:
            return "link";
        case ROLE_SYSTEM_GRAPHIC:
            return "graphic";
        case ROLE_SYSTEM_CLIENT:
            return "client";
        default:
            return "other";
    }
}

// Joins the words with commas and no spaces, in table order, and gives "-" for none, so the state
// stays one space-separated field. Focusable and checked together give "focusable,checked"; bits
// outside the table are dropped.
std::string StateWords(long state) {
    struct Bit {
        long bit;
        const char* word;
    };
    static const Bit bits[] = {
        {STATE_SYSTEM_FOCUSED, "focused"},     {STATE_SYSTEM_FOCUSABLE, "focusable"},
        {STATE_SYSTEM_CHECKED, "checked"},     {STATE_SYSTEM_UNAVAILABLE, "unavailable"},
        {STATE_SYSTEM_INVISIBLE, "invisible"}, {STATE_SYSTEM_LINKED, "linked"},
        {STATE_SYSTEM_READONLY, "readonly"}};
    std::string words;
    for (const Bit& b : bits) {
        if (!(state & b.bit)) continue;
        if (!words.empty()) words += ',';
        words += b.word;
    }
    return words.empty() ? "-" : words;
}

// Both prefixes are six characters long, so "class:Foo" searches for "Foo". FindWindowW looks at
// top-level windows only. Another prefix gives null, reported as "no window".
HWND FindTarget(const wchar_t* target) {
    if (std::wcsncmp(target, L"class:", 6) == 0) return FindWindowW(target + 6, nullptr);
    if (std::wcsncmp(target, L"title:", 6) == 0) return FindWindowW(nullptr, target + 6);
    return nullptr;
}

// MSAA names a child by a VT_I4 variant: 0 is the object itself, simple children count from 1.
VARIANT Child(long id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Takes the getter as a member pointer so that name, value and action share one path. A getter
// that fails or has no text yields an empty string, so the two look alike in the output.
std::string Text(HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*), IAccessible* object,
                 long id) {
    BSTR text = nullptr;
    (object->*get)(Child(id), &text);
    // The caller of an MSAA getter owns the string it receives; the return value is converted
    // before this owner goes out of scope.
    tarn::UniqueBstr owned(text);
    return text ? tarn::ToUtf8(text) : "";
}

struct Item {
    long role = 0;
    long state = 0;
    LONG left = 0, top = 0, width = 0, height = 0;
    std::string name, value, action;
};

// Role and state must be readable as numbers, or the child counts as unreadable; a role may also
// come as a string, which the type check refuses. Place and texts are optional and do not make it
// fail.
bool Read(IAccessible* object, long id, Item& item) {
    VARIANT role, state;
    if (FAILED(object->get_accRole(Child(id), &role)) || role.vt != VT_I4) return false;
    if (FAILED(object->get_accState(Child(id), &state)) || state.vt != VT_I4) return false;
    item.role = role.lVal;
    item.state = state.lVal;
    object->accLocation(&item.left, &item.top, &item.width, &item.height, Child(id));
    item.name = Text(&IAccessible::get_accName, object, id);
    item.value = Text(&IAccessible::get_accValue, object, id);
    item.action = Text(&IAccessible::get_accDefaultAction, object, id);
    return true;
}

// Only the fixed-size fields go through the buffer; the texts are appended as strings and may be
// of any length. An empty value leaves two bars together: "child 3 pushbutton focusable 10 20 80
// 24 |OK||Press".
std::string Line(const char* kind, long id, const Item& item) {
    // Enough for the longest head: all seven state words take 63 characters with their commas, and
    // the whole stays below 150. A new state word needs this checked again.
    char head[160];
    std::snprintf(head, sizeof head, "%s %ld %s %s %ld %ld %ld %ld ", kind, id, RoleWord(item.role),
                  StateWords(item.state).c_str(), item.left, item.top, item.width, item.height);
    return head + ("|" + item.name + "|" + item.value + "|" + item.action);
}

// The id of the first shown child with this name, or 0.
long FindChild(IAccessible* object, const std::string& name) {
    LONG count = 0;
    object->get_accChildCount(&count);
    for (long id = 1; id <= count; ++id) {
        Item item;
        // Unreadable children are passed over rather than ending the search, and hidden ones do
        // not count, so a shown child wins over an earlier hidden one of the same name. The
        // comparison is exact, capitals included.
        if (Read(object, id, item) && item.name == name && !(item.state & STATE_SYSTEM_INVISIBLE))
            return id;
    }
    return 0;
}

// A WinEvent callback gets no user pointer, so the window to match is kept here; Events sets it
// before hooking.
HWND g_target = nullptr;

void CALLBACK OnEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD,
                      DWORD) {
    // The hook covers the whole process, so other windows and parts such as the caret or scroll
    // bars are dropped here.
    if (window != g_target || object != OBJID_CLIENT) return;
    const char* word = event == EVENT_OBJECT_FOCUS         ? "focus"
                       : event == EVENT_OBJECT_STATECHANGE ? "state"
                       : event == EVENT_OBJECT_VALUECHANGE ? "value"
                       : event == EVENT_OBJECT_NAMECHANGE  ? "name"
                                                           : nullptr;
    if (word) Say(std::string("event ") + word + " " + std::to_string(child));
}

int Events(HWND window, int seconds) {
    g_target = window;
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    // The range from focus to value change also takes in events such as location changes, which
    // OnEvent ignores. Out of context, the callback runs on this thread, and only while it handles
    // messages.
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_VALUECHANGE, nullptr,
                                         &OnEvent, process, 0, WINEVENT_OUTOFCONTEXT);
    if (!hook) {
        Say("no hook");
        return 1;
    }
    // Printed once the hook is in place, so a test that waits for it misses no event it then
    // causes.
    Say("listening");
    DWORD end = GetTickCount() + static_cast<DWORD>(seconds) * 1000;
    // The signed difference keeps working when the tick count wraps before the end.
    while (static_cast<LONG>(end - GetTickCount()) > 0) {
        // Wakes at least every 50 ms, so the time limit is checked even when no event comes.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    UnhookWinEvent(hook);
    return 0;
}

// Exit code 1 means the window, object or child failed, 2 a wrong call. A known mode with too few
// arguments falls through to "bad command".
int Run(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screen_reader tree|do|focus|wait|events WINDOW ...\n");
        return 2;
    }
    std::wstring mode = argv[1];
    HWND window = FindTarget(argv[2]);
    if (!window) {
        Say("no window");
        return 1;
    }
    // Handled before the object is fetched, as listening needs only the window.
    if (mode == L"events" && argc > 3) return Events(window, _wtoi(argv[3]));
    ComPtr<IAccessible> object;
    HRESULT hr = AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                            tarn::kit::kIidAccessible, object.put_void());
    if (FAILED(hr) || !object) {
        char text[64];
        std::snprintf(text, sizeof text, "no object 0x%08lx", static_cast<unsigned long>(hr));
        Say(text);
        return 1;
    }
    if (mode == L"tree") {
        Item self;
        if (!Read(object.get(), CHILDID_SELF, self)) {
            Say("unreadable");
            return 1;
        }
        Say(Line("self", 0, self));
        LONG count = 0;
        object->get_accChildCount(&count);
        for (long id = 1; id <= count; ++id) {
            Item item;
            // Stops at the first unreadable child; the lines before it are already out.
            if (!Read(object.get(), id, item)) {
                Say("unreadable " + std::to_string(id));
                return 1;
            }
            Say(Line("child", id, item));
        }
        return 0;
    }
    if (mode == L"do" && argc > 3) {
        long id = FindChild(object.get(), tarn::ToUtf8(argv[3]));
        if (id == 0) {
            Say("no child");
            return 1;
        }
        hr = object->accDoDefaultAction(Child(id));
        char text[64];
        // The format and its argument switch on the same test: the child's id on success, the
        // error code in hex otherwise.
        std::snprintf(text, sizeof text, SUCCEEDED(hr) ? "did %ld" : "failed 0x%08lx",
                      SUCCEEDED(hr) ? id : static_cast<long>(hr));
        Say(text);
        return SUCCEEDED(hr) ? 0 : 1;
    }
    if (mode == L"focus") {
        VARIANT focus;
        hr = object->get_accFocus(&focus);
        Say("focus " + std::to_string(focus.vt == VT_I4 ? focus.lVal : -1));
        return 0;
    }
    if (mode == L"wait" && argc > 4) {
        DWORD end = GetTickCount() + static_cast<DWORD>(_wtoi(argv[4])) * 1000;
        std::string name = tarn::ToUtf8(argv[3]);
        while (static_cast<LONG>(end - GetTickCount()) > 0) {
            // Each round asks for the child count again, so a child added later is found. The
            // window itself must exist at the start, and 0 seconds gives "not found" without a
            // search.
            if (long id = FindChild(object.get(), name)) {
                Say("found " + std::to_string(id));
                return 0;
            }
            Sleep(200);
        }
        Say("not found");
        return 1;
    }
    Say("bad command");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    tarn::ComScope com;
    // The accessible object is a local of Run, so it is released before COM is left at the end of
    // this function.
    int code = Run(argc, argv);
    std::fflush(stdout);
    return code;
}
