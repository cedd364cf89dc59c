// What screen readers are told about controls: roles, names and states from
// plain facts, and the facts read from controls built from a layout.
#include "kit/accessible_roles.h"

#include <gtest/gtest.h>
#include <oleacc.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kit/accessible_window.h"
#include "kit/builder.h"
#include "kit/paint_manager.h"

namespace tarn::kit {
namespace {

// Makes the facts that the cases start from. Focusability is derived from the kind, so a button,
// option, check box or edit can take the focus and other kinds cannot. The state cases depend on
// the remaining defaults meaning enabled, shown and not focused: an untouched button must come out
// as STATE_SYSTEM_FOCUSABLE alone.
ControlFacts Facts(ControlKind kind, std::wstring text = L"", std::wstring tooltip = L"",
                   std::wstring given = L"") {
    ControlFacts facts;
    facts.kind = kind;
    facts.text = std::move(text);
    facts.tooltip = std::move(tooltip);
    facts.givenName = std::move(given);
    facts.focusable = kind == ControlKind::kButton || kind == ControlKind::kOption ||
                      kind == ControlKind::kCheckBox || kind == ControlKind::kEdit;
    return facts;
}

// Takes the facts by value and changes that copy, so base facts such as button and check in the
// state test can be reused from row to row. The lambdas need auto&, since a plain auto would lose
// the edit.
template <typename Change>
ControlFacts With(ControlFacts facts, Change change) {
    change(facts);
    return facts;
}

TEST(AccessibleRoles, RoleAndNameFollowKindTextTooltipAndGivenName) {
    // A role of 0 stands for a control that readers are not told about; its name is then left
    // unchecked. The what text is printed on failure, since the rows share one assertion.
    struct Case {
        const char* what;
        ControlFacts facts;
        long role;
        const wchar_t* name;
    };
    // The name is taken from the text, then the tooltip, then the given name: 浏览 with tip and
    // given stays 浏览. A hand pointer makes a button a link if it has no image, and a group turns
    // an option from a check button into a radio button. An edit skips its text, so Install to
    // wins over the path.
    const Case cases[] = {
        {"framed button",
         With(Facts(ControlKind::kButton, L"立即安装"), [](auto& f) { f.hasImage = true; }),
         ROLE_SYSTEM_PUSHBUTTON, L"立即安装"},
        {"image-only button is named by its tooltip",
         With(Facts(ControlKind::kButton, L"", L"关闭"), [](auto& f) { f.hasImage = true; }),
         ROLE_SYSTEM_PUSHBUTTON, L"关闭"},
        {"button without text or tooltip takes the given name",
         With(Facts(ControlKind::kButton, L"", L"", L"Close"), [](auto& f) { f.hasImage = true; }),
         ROLE_SYSTEM_PUSHBUTTON, L"Close"},
        {"text beats tooltip and given name",
         Facts(ControlKind::kButton, L"浏览", L"tip", L"given"), ROLE_SYSTEM_PUSHBUTTON, L"浏览"},
        {"bare text with a hand pointer is a link",
         With(Facts(ControlKind::kButton, L"《隐私政策》"), [](auto& f) { f.handCursor = true; }),
         ROLE_SYSTEM_LINK, L"《隐私政策》"},
        {"a hand pointer over an image stays a button",
         With(Facts(ControlKind::kButton, L"开始使用"),
              [](auto& f) { f.handCursor = f.hasImage = true; }),
         ROLE_SYSTEM_PUSHBUTTON, L"开始使用"},
        {"check box", Facts(ControlKind::kCheckBox, L"同意"), ROLE_SYSTEM_CHECKBUTTON, L"同意"},
        {"option in a group is a radio button",
         With(Facts(ControlKind::kOption, L"保留"), [](auto& f) { f.grouped = true; }),
         ROLE_SYSTEM_RADIOBUTTON, L"保留"},
        {"option without a group toggles", Facts(ControlKind::kOption, L"", L"", L"More options"),
         ROLE_SYSTEM_CHECKBUTTON, L"More options"},
        {"an edit's text is its value, not its name",
         Facts(ControlKind::kEdit, L"C:\\Program Files", L"", L"Install to"), ROLE_SYSTEM_TEXT,
         L"Install to"},
        {"progress bar", Facts(ControlKind::kProgress), ROLE_SYSTEM_PROGRESSBAR, L""},
        {"label with text", Facts(ControlKind::kLabel, L"V9.0.1"), ROLE_SYSTEM_STATICTEXT,
         L"V9.0.1"},
        {"wrapping text", Facts(ControlKind::kText, L"正在安装"), ROLE_SYSTEM_STATICTEXT,
         L"正在安装"},
        {"named picture",
         With(Facts(ControlKind::kLabel, L"", L"", L"鹰隼助理"),
              [](auto& f) { f.hasImage = true; }),
         ROLE_SYSTEM_GRAPHIC, L"鹰隼助理"},
        {"unnamed picture is not listed",
         With(Facts(ControlKind::kLabel), [](auto& f) { f.hasImage = true; }), 0, L""},
        {"empty label is not listed", Facts(ControlKind::kLabel), 0, L""},
        {"spacer is not listed", Facts(ControlKind::kOther), 0, L""},
    };
    for (const Case& c : cases) {
        AccessibleDescription got = DescribeControl(c.facts);
        EXPECT_EQ(got.role, c.role) << c.what;
        if (c.role != 0) {
            EXPECT_EQ(got.name, c.name) << c.what;
        }
    }
}

TEST(AccessibleRoles, StateFollowsVisibilityAvailabilityFocusAndSelection) {
    struct Case {
        const char* what;
        ControlFacts facts;
        long state;
    };
    ControlFacts button = Facts(ControlKind::kButton, L"OK");
    ControlFacts check = Facts(ControlKind::kCheckBox, L"同意");
    // Some facts cancel others. Disabling a button drops FOCUSABLE as well as adding UNAVAILABLE,
    // and hiding it leaves INVISIBLE alone even when focused is set. CHECKED needs a kind that can
    // be ticked, so a selected label still gives 0. Whole states are compared, so a stray extra
    // flag fails too.
    const Case cases[] = {
        {"enabled button", button, STATE_SYSTEM_FOCUSABLE},
        {"focused button", With(button, [](auto& f) { f.focused = true; }),
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED},
        {"disabled button cannot take the focus", With(button, [](auto& f) { f.enabled = false; }),
         STATE_SYSTEM_UNAVAILABLE},
        {"hidden button", With(button, [](auto& f) { f.shown = false; }), STATE_SYSTEM_INVISIBLE},
        {"hidden control never reads as focused",
         With(button, [](auto& f) { f.shown = false, f.focused = true; }), STATE_SYSTEM_INVISIBLE},
        {"ticked check box", With(check, [](auto& f) { f.selected = true; }),
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
        {"unticked check box", check, STATE_SYSTEM_FOCUSABLE},
        {"selected radio",
         With(Facts(ControlKind::kOption, L"A"), [](auto& f) { f.grouped = f.selected = true; }),
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
        {"link",
         With(Facts(ControlKind::kButton, L"《用户许可协议》"),
              [](auto& f) { f.handCursor = true; }),
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_LINKED},
        {"read-only edit", With(Facts(ControlKind::kEdit), [](auto& f) { f.readOnly = true; }),
         STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_READONLY},
        {"static text is never checked or focusable",
         With(Facts(ControlKind::kLabel, L"x"), [](auto& f) { f.selected = true; }), 0},
        {"disabled hidden label",
         With(Facts(ControlKind::kLabel, L"x"),
              [](auto& f) { f.enabled = false, f.shown = false; }),
         STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeControl(c.facts).state, c.state) << c.what;
}

// The state matters for the check button, where CHECKED turns Check into Uncheck. Roles that
// cannot be clicked give a null pointer rather than an empty string, so callers must test for null
// before using the result.
TEST(AccessibleRoles, DefaultActionsNameWhatAClickDoes) {
    EXPECT_STREQ(DefaultActionName(ROLE_SYSTEM_PUSHBUTTON, 0), L"Press");
    EXPECT_STREQ(DefaultActionName(ROLE_SYSTEM_LINK, 0), L"Jump");
    EXPECT_STREQ(DefaultActionName(ROLE_SYSTEM_CHECKBUTTON, 0), L"Check");
    EXPECT_STREQ(DefaultActionName(ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED), L"Uncheck");
    EXPECT_STREQ(DefaultActionName(ROLE_SYSTEM_RADIOBUTTON, 0), L"Select");
    EXPECT_EQ(DefaultActionName(ROLE_SYSTEM_STATICTEXT, 0), nullptr);
    EXPECT_EQ(DefaultActionName(ROLE_SYSTEM_PROGRESSBAR, 0), nullptr);
}

// Controls built from a layout, read as a reader would see them: listed in
// layout order, hidden pages marked invisible, containers and spacers left out.
TEST(AccessibleRoles, LayoutControlsAreListedInOrderWithTheirFacts) {
    // The loader answers for box.xml and nothing else, so the layout comes from memory. It has no
    // data for logo.png, close.png or more.png, yet picture must still be reported as a graphic.
    FileLoader loader = [](const std::wstring& name) -> std::optional<std::string> {
        if (name != L"box.xml") return std::nullopt;
        // With selectedid 0 the first page is shown and the second is hidden, which is why bar and
        // start are later expected to be invisible while still being listed. The bare Control is
        // the spacer that must be left out.
        return std::string(R"(<Window size="300,200"><VerticalLayout>
            <Label name="title" text="安装" />
            <TextView name="licence" height="40" text="第一条" />
            <Control height="10" />
            <Label name="picture" bkimage="logo.png" />
            <TabLayout name="pages" selectedid="0">
              <HorizontalLayout>
                <CheckBox name="agree" text="同意" selected="true" />
                <Button name="close" tooltip="关闭" normalimage="close.png" />
                <Option name="more" normalimage="more.png" />
              </HorizontalLayout>
              <HorizontalLayout>
                <Progress name="bar" min="0" max="200" value="50" />
                <Button name="start" text="立即安装" enabled="false" />
              </HorizontalLayout>
            </TabLayout>
          </VerticalLayout></Window>)");
    };
    CPaintManagerUI manager;
    manager.AttachRoot(BuildLayout(L"box.xml", manager, {}, loader));
    ASSERT_NE(manager.GetRoot(), nullptr);
    // These names must be given before the list is read: picture has an image but no text, and an
    // unnamed picture is not listed. For licence the text is the value, so its name has to come
    // from here too.
    manager.FindControl(L"picture")->SetAccessibleName(L"Logo");
    manager.FindControl(L"more")->SetAccessibleName(L"More options");
    manager.FindControl(L"licence")->SetAccessibleName(L"Licence");
    std::vector<std::wstring> names;
    for (CControlUI* control : AccessibleControls(manager.GetRoot()))
        names.push_back(control->GetName());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"title", L"licence", L"picture", L"agree",
                                                L"close", L"more", L"bar", L"start"}));

    struct Row {
        const wchar_t* control;
        long role;
        const wchar_t* name;
        long state;
    };
    // bar has neither text nor a given name, so its name is empty but it is still listed. start is
    // both hidden and disabled and therefore carries two flags and no FOCUSABLE.
    const Row rows[] = {
        {L"title", ROLE_SYSTEM_STATICTEXT, L"安装", 0},
        // A long text is a read-only document; its words are its value.
        {L"licence", ROLE_SYSTEM_TEXT, L"Licence", STATE_SYSTEM_READONLY},
        {L"picture", ROLE_SYSTEM_GRAPHIC, L"Logo", 0},
        {L"agree", ROLE_SYSTEM_CHECKBUTTON, L"同意", STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_CHECKED},
        {L"close", ROLE_SYSTEM_PUSHBUTTON, L"关闭", STATE_SYSTEM_FOCUSABLE},
        {L"more", ROLE_SYSTEM_CHECKBUTTON, L"More options", STATE_SYSTEM_FOCUSABLE},
        {L"bar", ROLE_SYSTEM_PROGRESSBAR, L"", STATE_SYSTEM_INVISIBLE},
        {L"start", ROLE_SYSTEM_PUSHBUTTON, L"立即安装",
         STATE_SYSTEM_INVISIBLE | STATE_SYSTEM_UNAVAILABLE},
    };
    for (const Row& row : rows) {
        CControlUI* control = manager.FindControl(row.control);
        ASSERT_NE(control, nullptr);
        AccessibleDescription got = DescribeControl(FactsOf(*control));
        EXPECT_EQ(got.role, row.role) << control->GetName();
        EXPECT_EQ(got.name, row.name) << control->GetName();
        EXPECT_EQ(got.state, row.state) << control->GetName();
    }
    // The focus moves after the table has been checked, since the row for close expects FOCUSABLE
    // without FOCUSED.
    manager.SetFocus(manager.FindControl(L"close"));
    EXPECT_EQ(DescribeControl(FactsOf(*manager.FindControl(L"close"))).state,
              STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED);
    // Child ids count from 1 in list order: title, licence, picture, agree, close gives 5. pages
    // is a container and not in the list, so it falls back to CHILDID_SELF, which is 0 and cannot
    // clash with a listed control.
    EXPECT_EQ(AccessibleChildId(manager.GetRoot(), manager.FindControl(L"close")), 5);
    EXPECT_EQ(AccessibleChildId(manager.GetRoot(), manager.FindControl(L"pages")), CHILDID_SELF);
}

// Without a window the object answers nothing, as after its window is gone.
TEST(AccessibleRoles, ObjectWithoutItsWindowFailsInsteadOfReadingControls) {
    CPaintManagerUI manager;
    // The object counts its own references and starts with one, held by this pointer, so it is
    // given up through Release and not delete.
    auto* object = new AccessibleWindow(&manager);
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    LONG count = -1;
    EXPECT_EQ(object->get_accChildCount(&count), CO_E_OBJNOTCONNECTED);
    // Starting from null and staying null matters because a caller would free whatever string it
    // finds here.
    BSTR name = nullptr;
    EXPECT_EQ(object->get_accName(self, &name), CO_E_OBJNOTCONNECTED);
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(object->accDoDefaultAction(self), CO_E_OBJNOTCONNECTED);
    IAccessible* again = nullptr;
    // Asking for the interface still works without a window, as it reads no control. It adds a
    // second reference, so the first Release leaves 1 and the last one leaves 0.
    ASSERT_EQ(object->QueryInterface(kIidAccessible, reinterpret_cast<void**>(&again)), S_OK);
    EXPECT_EQ(again->Release(), 1u);
    EXPECT_EQ(object->Release(), 0u);
}

}  // namespace
}  // namespace tarn::kit
