/*
 * Lays out small XML trees and compares the resulting rectangles, which are in window coordinates
 * even for nested controls. Lay builds the tree, scales the window size to the given dpi and runs
 * LayoutTree over it; CheckRects then looks controls up by name and compares all four edges. The
 * tests cover stacking in both directions, floating children at several scales, and tab pages.
 */
#include "kit/layout.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "kit/attribute_parse.h"
#include "kit/builder.h"
#include "kit/control.h"
#include "kit/paint_manager.h"

namespace tarn::kit {
namespace {

// The root is not attached to the manager here, so the unique_ptr owns it. Members are destroyed
// in reverse order, which removes the controls before the manager they were built with.
struct Built {
    CPaintManagerUI manager;
    std::unique_ptr<CControlUI> root;
};

// Builds a one-file layout and lays it out over its window size at dpi.
std::unique_ptr<Built> Lay(const char* xml, int dpi) {
    auto built = std::make_unique<Built>();
    std::map<std::wstring, std::string> files{{L"fixture.xml", xml}};
    built->root.reset(BuildLayout(L"fixture.xml", built->manager, nullptr,
                                  [&](const std::wstring& name) -> std::optional<std::string> {
                                      auto found = files.find(name);
                                      if (found == files.end()) return std::nullopt;
                                      return found->second;
                                  }));
    // A failed build leaves root null and skips the layout. The callers assert on root, so the
    // failure shows up there and not as a crash here.
    if (built->root) {
        SIZE size = built->manager.Attributes().size;
        // The root rectangle is scaled before the layout: a width of 640 at 144 dpi becomes 960.
        LayoutTree(*built->root, RECT{0, 0, ScaleLength(size.cx, dpi), ScaleLength(size.cy, dpi)},
                   dpi);
    }
    return built;
}

struct Expect {
    const wchar_t* name;
    RECT rect;
};

void CheckRects(Built& built, const Expect* begin, const Expect* end) {
    // ASSERT in a helper returns only from the helper, so the calling test goes on after a failure
    // here.
    ASSERT_TRUE(built.root);
    for (const Expect* e = begin; e != end; ++e) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(e->name)));
        CControlUI* control = built.root->FindControlByName(e->name);
        ASSERT_NE(control, nullptr);
        const RECT& r = control->GetPos();
        EXPECT_EQ(r.left, e->rect.left);
        EXPECT_EQ(r.top, e->rect.top);
        EXPECT_EQ(r.right, e->rect.right);
        EXPECT_EQ(r.bottom, e->rect.bottom);
    }
}

TEST(Layout, VerticalStackingWithFixedFlexibleAndHidden) {
    const char* xml = R"(<Window size="200,100">
      <VerticalLayout name="root" inset="10,5,10,5" childpadding="4">
        <Control name="a" height="20" />
        <Control name="hidden" height="30" visible="false" />
        <Control name="flex1" padding="2,1,3,1" />
        <Control name="b" height="10" width="50" />
        <Control name="flex2" />
      </VerticalLayout></Window>)";
    // 90 high inside the inset; fixed 20 + 10, paddings 2, gaps 3 x 4 = 12:
    // 46 left for the two flexible children, 23 each.
    auto built = Lay(xml, 96);
    // Down the column: a ends at 25, the gap of 4 and a top padding of 1 put flex1 at 30 to 53, a
    // bottom padding of 1 and a gap put b at 58 to 68, and flex2 runs from 72 to 95. The hidden
    // child takes neither height nor a gap.
    const Expect expected[] = {
        {L"root", {0, 0, 200, 100}}, {L"a", {10, 5, 190, 25}},      {L"flex1", {12, 30, 187, 53}},
        {L"b", {10, 58, 60, 68}},    {L"flex2", {10, 72, 190, 95}},
    };
    CheckRects(*built, std::begin(expected), std::end(expected));
}

TEST(Layout, HorizontalStackingSharesTheRemainderWithTheLastFlexible) {
    const char* xml = R"(<Window size="101,30">
      <HorizontalLayout>
        <Control name="f1" />
        <Control name="fixed" width="40" height="18" padding="0,6,0,0" />
        <Control name="f2" />
      </HorizontalLayout></Window>)";
    auto built = Lay(xml, 96);
    // 101 less the fixed 40 leaves 61 for two children. The first gets 30 and the last takes the
    // remaining 31, so the row ends exactly at 101 with no pixel left over. The top padding of 6
    // moves the fixed child to 6 to 24.
    const Expect expected[] = {
        {L"f1", {0, 0, 30, 30}},
        {L"fixed", {30, 6, 70, 24}},
        {L"f2", {70, 0, 101, 30}},
    };
    CheckRects(*built, std::begin(expected), std::end(expected));
}

TEST(Layout, FloatChildrenSitRelativeToTheirParentAtEveryScale) {
    const char* xml = R"(<Window size="640,400">
      <VerticalLayout>
        <Control height="40" />
        <Container name="panel" float="true" pos="0,40,640,400">
          <HorizontalLayout name="row" float="true" pos="23,281,640,299">
            <Control name="zero" float="true" pos="522,0,0,0" width="50" height="18" />
          </HorizontalLayout>
        </Container>
      </VerticalLayout></Window>)";
    struct Case {
        int dpi;
        RECT row, zero;
    };
    // Offsets add up through the parents: at 96 dpi the row's top is 40 + 281 = 321 and zero's
    // left is 23 + 522 = 545. Zero has no right or bottom in its pos, so its size comes from width
    // and height: 545 + 50 = 595. At 144 dpi its left is 34 + 783 = 817.
    const Case cases[] = {
        {96, {23, 321, 640, 339}, {545, 321, 595, 339}},
        // 23 * 1.5 = 34.5 and 281 * 1.5 = 421.5 truncate; 40 * 1.5 = 60.
        {144, {34, 481, 960, 508}, {817, 481, 892, 508}},
        {192, {46, 642, 1280, 678}, {1090, 642, 1190, 678}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        auto built = Lay(xml, c.dpi);
        const Expect expected[] = {{L"row", c.row}, {L"zero", c.zero}};
        CheckRects(*built, std::begin(expected), std::end(expected));
    }
}

TEST(Layout, TabShowsOnlyTheSelectedPage) {
    const char* xml = R"(<Window size="100,100">
      <TabLayout name="tab" selectedid="1" inset="5,5,5,5">
        <Control name="p0" />
        <VerticalLayout name="p1"><Control name="inner" height="10" /></VerticalLayout>
      </TabLayout></Window>)";
    auto built = Lay(xml, 96);
    ASSERT_TRUE(built->root);
    EXPECT_FALSE(built->root->FindControlByName(L"p0")->IsVisible());
    EXPECT_TRUE(built->root->FindControlByName(L"p1")->IsVisible());
    // The selected page fills everything inside the inset of 5, and its child is stacked from that
    // page's top: 5 + 10 = 15.
    const Expect expected[] = {{L"p1", {5, 5, 95, 95}}, {L"inner", {5, 5, 95, 15}}};
    CheckRects(*built, std::begin(expected), std::end(expected));
}

}  // namespace
}  // namespace tarn::kit
