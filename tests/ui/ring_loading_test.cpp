#include "ui/ring_loading.h"

#include <gtest/gtest.h>

#include <string>

#include "kit/paint_manager.h"
#include "system/handles.h"

namespace tarn {
namespace {

void Tick(CRingLoadingUI& ring, int times, UINT id = CRingLoadingUI::kFrameTimerId) {
    for (int i = 0; i < times; ++i) {
        kit::TEventUI event;
        event.Type = kit::UIEVENT_TIMER;
        event.pSender = &ring;
        event.wParam = id;
        ring.DoEvent(event);
    }
}

TEST(RingLoading, FramesStepAndWrap) {
    struct Case {
        int frame;
        int count;
        int next;
    };
    const Case cases[] = {
        {0, 10, 1}, {8, 10, 9}, {9, 10, 0}, {0, 0, 0},  {0, 1, 0},
        {0, 2, 1},  {1, 2, 0},  {7, 3, 0},  {0, -4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame << " of " << c.count);
        EXPECT_EQ(NextRingFrame(c.frame, c.count), c.next);
    }
}

TEST(RingLoading, BackgroundAfterTicks) {
    struct Case {
        const wchar_t* source;  // null: no "srcimage" at all
        const wchar_t* count;
        int ticks;
        const wchar_t* background;
    };
    const Case cases[] = {
        {L"loading.png", L"10", 1, L"file='loading.png' source='20,0,40,20'"},
        {L"loading.png", L"10", 9, L"file='loading.png' source='180,0,200,20'"},
        {L"loading.png", L"10", 10, L"file='loading.png' source='0,0,20,20'"},
        {L"loading.png", L"10", 11, L"file='loading.png' source='20,0,40,20'"},
        {L"loading.png", L"1", 3, L"file='loading.png' source='0,0,20,20'"},
        {L"loading.png", L"0", 3, L"file='loading.png' source='0,0,20,20'"},
        {L"loading.png", L"ten", 2, L"file='loading.png' source='0,0,20,20'"},
        {L"loading.png", L"3frames", 2, L"file='loading.png' source='40,0,60,20'"},
        {nullptr, L"10", 1, L"file='' source='20,0,40,20'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " frames, " << c.ticks << " ticks");
        CRingLoadingUI ring;
        if (c.source) ring.SetAttribute(L"srcimage", c.source);
        ring.SetAttribute(L"imagecount", c.count);
        Tick(ring, c.ticks);
        EXPECT_EQ(ring.GetBkImage(), c.background);
    }
}

TEST(RingLoading, OnlyItsOwnTimerTurnsIt) {
    CRingLoadingUI ring;
    ring.SetAttribute(L"srcimage", L"loading.png");
    ring.SetAttribute(L"imagecount", L"10");
    Tick(ring, 3, 101);
    kit::TEventUI press;
    press.Type = kit::UIEVENT_BUTTONDOWN;
    press.wParam = CRingLoadingUI::kFrameTimerId;
    ring.DoEvent(press);
    EXPECT_EQ(ring.frame(), 0);
    EXPECT_EQ(ring.GetBkImage(), L"");
    Tick(ring, 1);
    EXPECT_EQ(ring.frame(), 1);
}

TEST(RingLoading, AttributeNamesAreExact) {
    CRingLoadingUI ring;
    ring.SetAttribute(L"SrcImage", L"other.png");
    ring.SetAttribute(L"ImageCount", L"10");
    EXPECT_EQ(ring.sourceImage(), L"");
    EXPECT_EQ(ring.frameCount(), 0);
    // Everything else is the label's.
    ring.SetAttribute(L"bkimage", L"loading.png");
    ring.SetAttribute(L"text", L"wait");
    EXPECT_EQ(ring.GetBkImage(), L"loading.png");
    EXPECT_EQ(ring.GetText(), L"wait");
}

TEST(RingLoading, AnswersToItsName) {
    CRingLoadingUI ring;
    EXPECT_STREQ(ring.GetClass(), L"RingLoading");
    EXPECT_EQ(ring.GetInterface(L"RingLoading"), &ring);
    EXPECT_EQ(ring.GetInterface(L"Label"), &ring);
    EXPECT_EQ(ring.GetInterface(L"ringloading"), nullptr);
    EXPECT_EQ(ring.GetInterface(L"AnimationLabelUI"), nullptr);
}

// A window of the kind the kit can make without a display.
struct MessageWindow {
    MessageWindow()
        : window(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                   nullptr)) {}
    ~MessageWindow() { ::DestroyWindow(window); }
    HWND window;
};

// Whether a timer message for the window arrives within a few periods;
// removes it, so nothing is dispatched.
bool TimerMessageArrives(HWND window) {
    MSG message;
    for (int i = 0; i < 20; ++i) {
        if (::PeekMessageW(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) return true;
        ::Sleep(10);
    }
    return false;
}

TEST(RingLoading, TurnsOnTheWindowsTimerAndStopsItWhenDestroyed) {
    MessageWindow host;
    ASSERT_NE(host.window, nullptr);
    kit::CPaintManagerUI manager;
    manager.Init(host.window);
    auto* ring = new CRingLoadingUI;
    ring->SetManager(&manager, nullptr);
    ring->SetAttribute(L"srcimage", L"loading.png");
    ring->SetAttribute(L"imagecount", L"10");
    ASSERT_TRUE(manager.SetTimer(ring, CRingLoadingUI::kFrameTimerId, 5));

    // Ticks arrive through the manager.
    DWORD start = ::GetTickCount();
    while (ring->frame() < 2 && ::GetTickCount() - start < 2000) {
        MSG message;
        if (::PeekMessageW(&message, host.window, 0, 0, PM_REMOVE))
            ::DispatchMessageW(&message);
        else
            ::Sleep(1);
    }
    EXPECT_GE(ring->frame(), 2);
    EXPECT_TRUE(TimerMessageArrives(host.window));

    delete ring;
    // Drop whatever was queued before the ring went.
    MSG stale;
    while (::PeekMessageW(&stale, host.window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    EXPECT_FALSE(TimerMessageArrives(host.window));
}

}  // namespace
}  // namespace tarn
