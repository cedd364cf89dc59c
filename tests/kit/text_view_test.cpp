// The text view with a real font under the system's GDI: wrapping, and the
// keys, wheel and scroll bar reaching every part of a long text.
#include "kit/text_view.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "kit/attribute_parse.h"
#include "kit/builder.h"
#include "kit/layout.h"
#include "kit/paint_manager.h"

namespace tarn::kit {
namespace {

// 300 x 200 at 100 %, text inset 10 on every side, a bar 8 wide.
const char kLayout[] = R"(<Window size="300,200">
  <Font id="0" name="Tahoma" size="12" default="true"/>
  <TextView name="view" inset="10,10,10,10" scrollbarwidth="8" linespacing="4"/>
</Window>)";

// Holds a manager, its text view and the scale both are used at. view stays null when the layout
// could not be built, so tests check it before sending messages.
struct Shown {
    CPaintManagerUI manager;
    CTextViewUI* view = nullptr;
    int dpi = 96;

    // Takes 100 % pixels and scales them by dpi. Calling it again wraps the text anew, so dpi and
    // the manager's own DPI have to be changed together beforehand.
    void LayOut(int width, int height) {
        LayoutTree(*manager.GetRoot(),
                   RECT{0, 0, ScaleLength(width, dpi), ScaleLength(height, dpi)}, dpi);
    }
    // Calls the view's handler directly, with no window in between, so the result tells whether
    // the view took the message. x and y are in scaled pixels.
    bool Send(UINT message, WPARAM wParam, int x = 0, int y = 0) {
        return view->HandleWindowMessage(message, wParam, MAKELPARAM(x, y));
    }
    int S(int length) const { return ScaleLength(length, dpi); }
};

// Builds the view from kLayout at the given scale. The loader passed to BuildLayout ignores the
// file name and returns the text above, so neither skin nor disk is needed.
std::unique_ptr<Shown> Show(const std::wstring& text, int dpi) {
    auto shown = std::make_unique<Shown>();
    shown->dpi = dpi;
    shown->manager.SetDPI(dpi);
    shown->manager.AttachRoot(BuildLayout(
        L"view.xml", shown->manager, nullptr,
        [](const std::wstring&) -> std::optional<std::string> { return std::string(kLayout); }));
    if (!shown->manager.GetRoot()) return shown;
    shown->view =
        static_cast<CTextViewUI*>(shown->manager.FindControl(L"view")->GetInterface(L"TextView"));
    // Set before the layout pass, so the first pass already wraps this text and the scroll range
    // is known on return.
    shown->view->SetText(text);
    shown->LayOut(300, 200);
    return shown;
}

// Numbers the lines so that they differ, and ends each one, the last included, with a carriage
// return and line feed.
std::wstring LongText(int lines) {
    std::wstring text;
    for (int i = 1; i <= lines; ++i) {
        text += L"Clause " + std::to_wstring(i) + L": 本协议条款的示例文字。\r\n";
    }
    return text;
}

class TextViewAtScale : public testing::TestWithParam<int> {};

// The steps share one view and build on each other: the scroll position carries over, and the line
// step measured first is the unit for the wheel and page checks.
TEST_P(TextViewAtScale, KeysWheelAndBarReachEveryPart) {
    auto shown = Show(LongText(120), GetParam());
    ASSERT_NE(shown->view, nullptr);
    CTextViewUI& view = *shown->view;
    const int range = view.GetScrollRange();
    // The text area is 180 high at 100 %, so a range above 1000 means more than five pages to move
    // through.
    ASSERT_GT(range, shown->S(1000));
    EXPECT_EQ(view.GetScrollPos(), 0);

    EXPECT_TRUE(shown->Send(WM_KEYDOWN, VK_DOWN));
    // The font decides the exact step, so it is measured and only loosely bounded.
    const int line = view.GetScrollPos();
    EXPECT_GT(line, shown->S(12));
    EXPECT_LT(line, shown->S(30));
    EXPECT_TRUE(shown->Send(WM_KEYDOWN, VK_END));
    EXPECT_EQ(view.GetScrollPos(), range);
    EXPECT_TRUE(shown->Send(WM_KEYDOWN, VK_HOME));
    EXPECT_EQ(view.GetScrollPos(), 0);
    // Keys the view has no use for stay with the window.
    EXPECT_FALSE(shown->Send(WM_KEYDOWN, VK_LEFT));
    EXPECT_FALSE(shown->Send(WM_KEYDOWN, VK_RETURN));

    int presses = 0;
    // Each press has to move the view, and the last, shorter step has to stop exactly at the
    // range. The limit of 200 ends the loop in any case.
    while (view.GetScrollPos() < range && presses < 200) {
        int before = view.GetScrollPos();
        shown->Send(WM_KEYDOWN, VK_NEXT);
        ASSERT_GT(view.GetScrollPos(), before);
        ++presses;
    }
    EXPECT_EQ(view.GetScrollPos(), range);
    shown->Send(WM_KEYDOWN, VK_PRIOR);
    EXPECT_LT(view.GetScrollPos(), range);

    // One notch towards the user: the system's lines per notch (3 by default).
    shown->Send(WM_KEYDOWN, VK_HOME);
    // The initial 3 stays in place if the system call fails.
    UINT perNotch = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &perNotch, 0);
    // The wheel delta is a signed value in the high word; the cast to WORD keeps the bits of -120,
    // and a negative delta scrolls down.
    EXPECT_TRUE(shown->Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA))));
    EXPECT_EQ(view.GetScrollPos(), static_cast<int>(perNotch) * line);
    shown->Send(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA));
    EXPECT_EQ(view.GetScrollPos(), 0);

    // The bar: 8 wide just inside the right inset, from 10 to 190.
    const int barX = shown->S(300) - shown->S(10) - shown->S(4);
    const int trackTop = shown->S(10);
    const int trackBottom = shown->S(200) - shown->S(10);
    // Beside the bar a press is not the view's.
    EXPECT_FALSE(shown->Send(WM_LBUTTONDOWN, MK_LBUTTON, shown->S(100), shown->S(100)));
    // A press on the track below the thumb pages down.
    EXPECT_TRUE(shown->Send(WM_LBUTTONDOWN, MK_LBUTTON, barX, trackBottom - 2));
    const int page = view.GetScrollPos();
    EXPECT_GT(page, 3 * line);
    shown->Send(WM_LBUTTONUP, 0, barX, trackBottom - 2);
    EXPECT_EQ(view.GetScrollPos(), page);
    // The thumb dragged from its top to past the track's end: the end.
    shown->Send(WM_KEYDOWN, VK_HOME);
    // At position 0 the thumb sits at the top of the track, so one pixel below that is on it;
    // grabbing it must not scroll by itself.
    EXPECT_TRUE(shown->Send(WM_LBUTTONDOWN, MK_LBUTTON, barX, trackTop + 1));
    EXPECT_EQ(view.GetScrollPos(), 0);
    // The thumb travels the track less its own height, so a pointer at half the track gives
    // somewhat more than half the range; hence the wide bounds.
    EXPECT_TRUE(shown->Send(WM_MOUSEMOVE, MK_LBUTTON, barX, (trackTop + trackBottom) / 2));
    const int middle = view.GetScrollPos();
    EXPECT_GT(middle, range / 3);
    EXPECT_LT(middle, range * 2 / 3);
    shown->Send(WM_MOUSEMOVE, MK_LBUTTON, barX, trackBottom + shown->S(50));
    EXPECT_EQ(view.GetScrollPos(), range);
    EXPECT_TRUE(shown->Send(WM_LBUTTONUP, 0, barX, trackBottom + shown->S(50)));
    // Released: moving no longer drags.
    EXPECT_FALSE(shown->Send(WM_MOUSEMOVE, 0, barX, trackTop));
    EXPECT_EQ(view.GetScrollPos(), range);
}

INSTANTIATE_TEST_SUITE_P(Scales, TextViewAtScale, testing::Values(96, 144, 192));

TEST(TextView, WrapsToItsWidthAndKeepsItsPlaceWhenRescaled) {
    std::wstring paragraph;
    for (int i = 0; i < 60; ++i)
        paragraph += L"word 条款 ";
    auto shown = Show(paragraph, 96);
    ASSERT_NE(shown->view, nullptr);
    const int narrow = shown->view->GetScrollRange();
    EXPECT_GT(narrow, 0);  // one paragraph, wrapped into more lines than fit
    // Twice the width at the same height: fewer lines, so less to scroll.
    shown->LayOut(600, 200);
    const int wide = shown->view->GetScrollRange();
    EXPECT_LT(wide, narrow);

    auto longer = Show(LongText(200), 96);
    longer->view->SetScrollPos(longer->view->GetScrollRange() / 2);
    longer->dpi = 192;
    longer->manager.SetDPI(192);
    longer->LayOut(300, 200);
    // Compared as a share because the range itself changes with the scale; the tolerance leaves
    // room for rounding and different line breaks.
    const double share =
        static_cast<double>(longer->view->GetScrollPos()) / longer->view->GetScrollRange();
    EXPECT_NEAR(share, 0.5, 0.05);
}

TEST(TextView, AHiddenOrShortTextTakesNoScrolling) {
    auto shown = Show(L"One short line.", 96);
    ASSERT_NE(shown->view, nullptr);
    EXPECT_EQ(shown->view->GetScrollRange(), 0);
    shown->Send(WM_KEYDOWN, VK_END);
    EXPECT_EQ(shown->view->GetScrollPos(), 0);
    EXPECT_EQ(shown->view->GetText(), L"One short line.");

    auto hidden = Show(LongText(100), 96);
    // The text is long enough to scroll, so a refusal can only come from the view being hidden.
    hidden->view->SetVisible(false);
    EXPECT_FALSE(hidden->Send(WM_KEYDOWN, VK_END));
    EXPECT_FALSE(hidden->Send(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA))));
    EXPECT_EQ(hidden->view->GetScrollPos(), 0);
}

}  // namespace
}  // namespace tarn::kit
