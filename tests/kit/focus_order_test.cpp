// Tab order over a built control tree: which controls take the focus, in
// what order, and where Tab goes from a control that no longer can.
#include "kit/focus_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/builder.h"
#include "kit/paint_manager.h"
#include "kit/tab_layout.h"

namespace tarn::kit {
namespace {

// A page with every kind of control; the hidden, disabled and inert ones
// must be passed over, the hidden page's with them.
const char kLayout[] = R"(<Window size="400,300"><VerticalLayout>
    <Label name="title" text="标题"/>
    <Button name="close" float="true" pos="370,10,390,30"/>
    <TabLayout name="pages" selectedid="0">
      <VerticalLayout>
        <Edit name="path"/>
        <Button name="browse" visible="false"/>
        <Button name="start" enabled="false"/>
        <CheckBox name="agree"/>
        <HorizontalLayout><Option name="left" group="g"/><Option name="right" group="g"/></HorizontalLayout>
        <Text name="notice"/>
        <Progress name="bar"/>
      </VerticalLayout>
      <VerticalLayout><Button name="run"/></VerticalLayout>
    </TabLayout>
    <Button name="link" text="用户许可协议"/>
  </VerticalLayout></Window>)";

class FocusOrder : public testing::Test {
protected:
    void SetUp() override {
        FileLoader loader = [](const std::wstring&) -> std::optional<std::string> {
            return std::string(kLayout);
        };
        manager_.AttachRoot(BuildLayout(L"page.xml", manager_, nullptr, loader));
        ASSERT_NE(manager_.GetRoot(), nullptr);
        ShowPage(0);
    }
    void ShowPage(int index) {
        auto* pages = static_cast<CTabLayoutUI*>(Named(L"pages")->GetInterface(L"TabLayout"));
        ASSERT_NE(pages, nullptr);
        pages->SelectItem(index);
    }
    CControlUI* Named(const wchar_t* name) {
        if (!name) return nullptr;
        CControlUI* control = manager_.FindControl(name);
        EXPECT_NE(control, nullptr) << testing::PrintToString(std::wstring(name));
        return control;
    }
    // The names Tab visits from `from`, `steps` times.
    std::vector<std::wstring> Walk(const wchar_t* from, bool backward, int steps) {
        std::vector<std::wstring> seen;
        CControlUI* at = Named(from);
        for (int i = 0; i < steps; ++i) {
            at = NextFocusable(manager_.GetRoot(), at, backward);
            seen.push_back(at ? at->GetName() : L"(none)");
        }
        return seen;
    }

    CPaintManagerUI manager_;
};

TEST_F(FocusOrder, TabVisitsTheFocusableControlsInLayoutOrderAndWraps) {
    struct Case {
        const wchar_t* from;
        bool backward;
        std::vector<std::wstring> expected;
    };
    const Case cases[] = {
        {nullptr, false, {L"close", L"path", L"agree", L"left", L"right", L"link", L"close"}},
        {nullptr, true, {L"link", L"right", L"left", L"agree", L"path", L"close", L"link"}},
        {L"agree", false, {L"left", L"right"}},
        {L"agree", true, {L"path", L"close"}},
        // From a control Tab would not stop at, the order goes on from its place.
        {L"start", false, {L"agree"}},
        {L"browse", true, {L"path"}},
        {L"title", false, {L"close"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.from ? c.from : L"(none)")) +
                     (c.backward ? " backward" : " forward"));
        EXPECT_EQ(Walk(c.from, c.backward, static_cast<int>(c.expected.size())), c.expected);
    }
}

TEST_F(FocusOrder, FollowsVisibilityAndEnabledStateAsTheyChange) {
    Named(L"start")->SetEnabled(true);
    Named(L"path")->SetVisible(false);
    EXPECT_EQ(Walk(L"close", false, 2), (std::vector<std::wstring>{L"start", L"agree"}));
    // The focused control went away with its page: Tab carries on after it.
    Named(L"path")->SetVisible(true);
    ShowPage(1);
    EXPECT_EQ(Walk(L"agree", false, 2), (std::vector<std::wstring>{L"run", L"link"}));
    EXPECT_FALSE(Named(L"agree")->IsFocusable());
    EXPECT_TRUE(Named(L"run")->IsFocusable());
}

TEST_F(FocusOrder, NothingFocusableGivesNoFocus) {
    for (const wchar_t* name : {L"close", L"path", L"agree", L"left", L"right", L"link"})
        Named(name)->SetEnabled(false);
    ShowPage(1);
    Named(L"run")->SetVisible(false);
    EXPECT_EQ(Walk(nullptr, false, 1), std::vector<std::wstring>{L"(none)"});
    EXPECT_EQ(Walk(L"agree", true, 1), std::vector<std::wstring>{L"(none)"});
}

}  // namespace
}  // namespace tarn::kit
