/*
 * Builds control trees from XML held in memory and checks what the builder hands back. LoaderOf
 * stands in for the file system, BuildLayout fills the manager with window settings, fonts and
 * defaults while it creates the controls, and AttachRoot then gives the manager the tree that
 * FindControl searches. The tests cover a full layout with an include and a custom control, inputs
 * that must yield no tree, and attributes that a button shares with its base.
 */
#include "kit/builder.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <memory>
#include <vector>

#include "kit/button.h"
#include "kit/label.h"
#include "kit/option.h"
#include "kit/paint_manager.h"
#include "kit/tab_layout.h"

namespace tarn::kit {
namespace {

// The returned lambda holds its own copy of the map, so the loader stays usable after the argument
// is gone. A name outside the map gives nullopt, which is how a test plays a missing file.
FileLoader LoaderOf(std::map<std::wstring, std::string> files) {
    return [files](const std::wstring& name) -> std::optional<std::string> {
        auto found = files.find(name);
        if (found == files.end()) return std::nullopt;
        return found->second;
    };
}

// The overridden class name lets the test tell that the control in the tree is the one its factory
// made and not a plain label.
class Ring : public CLabelUI {
public:
    const wchar_t* GetClass() const override { return L"RingLoading"; }
};

TEST(Builder, ReadsWindowIncludeFontsAndControls) {
    auto loader = LoaderOf({
        {L"fonts.xml", R"(<Window><Font id="0" name="微软雅黑" size="12" default="true"/>
                          <Font id="2" name="微软雅黑" size="20" bold="true"/>
                          <Default name="VScrollBar" value="thumbnormalimage=&quot;x.png&quot;"/>
                          </Window>)"},
        {L"main.xml",
         R"(<?xml version="1.0" encoding="utf-8"?>
            <Window size="480,178" caption="0,0,0,-1" roundcorner="6,6" defaulttextcolor="#FF333333"
                    shadowimage="Window_shadow.png" shadowsize="12" shadowcorner="12,12,12,12">
              <Include source="fonts.xml" />
              <VerticalLayout>
                <Label name="caption" text="安装鹰隼助理" font="2" />
                <RingLoading name="ring" />
                <Mystery name="unknown" />
                <Option name="o1" group="g" selected="true" />
                <Option name="o2" group="g" selected="true" />
                <TabLayout name="tab" selectedid="1"><Control /><Control /><Control /></TabLayout>
              </VerticalLayout>
            </Window>)"},
    });
    CPaintManagerUI manager;
    std::vector<std::wstring> asked;
    // Records every name the builder passes on and creates only the ring. Returning nullptr for
    // the rest shows what happens to an element nobody knows.
    ControlFactory factory = [&](const wchar_t* name) -> CControlUI* {
        asked.push_back(name);
        return std::wcscmp(name, L"RingLoading") == 0 ? new Ring : nullptr;
    };
    manager.AttachRoot(BuildLayout(L"main.xml", manager, factory, loader));
    CControlUI* root = manager.GetRoot();
    ASSERT_NE(root, nullptr);
    const WindowAttributes& window = manager.Attributes();
    EXPECT_EQ(window.size.cx, 480);
    EXPECT_EQ(window.size.cy, 178);
    // The negative caption edge has to survive parsing as -1, not be clamped to 0.
    EXPECT_EQ(window.caption.bottom, -1);
    EXPECT_EQ(window.roundCorner.cx, 6);
    EXPECT_EQ(window.shadowImage, L"Window_shadow.png");
    EXPECT_EQ(window.shadowSize, 12);
    EXPECT_EQ(window.shadowCorner.right, 12);
    EXPECT_EQ(window.defaultTextColor, 0xFF333333u);
    // This default is written in fonts.xml, so finding it shows that the include was followed. The
    // &quot; entities must arrive as plain quotes.
    ASSERT_NE(manager.GetDefaultAttributes(L"VScrollBar"), nullptr);
    EXPECT_EQ(*manager.GetDefaultAttributes(L"VScrollBar"), L"thumbnormalimage=\"x.png\"");

    // Comparing the whole vector checks order and count too: built-in names such as Label or
    // Option never reach the factory. Mystery was asked for, got nullptr and is left out, yet the
    // siblings after it are still built.
    EXPECT_EQ(asked, (std::vector<std::wstring>{L"RingLoading", L"Mystery"}));
    EXPECT_EQ(manager.FindControl(L"caption")->GetText(), L"安装鹰隼助理");
    EXPECT_STREQ(manager.FindControl(L"ring")->GetClass(), L"RingLoading");
    EXPECT_EQ(manager.FindControl(L"unknown"), nullptr);
    // Within a group the last option selected wins.
    auto* o1 = static_cast<COptionUI*>(manager.FindControl(L"o1")->GetInterface(L"Option"));
    auto* o2 = static_cast<COptionUI*>(manager.FindControl(L"o2")->GetInterface(L"Option"));
    EXPECT_FALSE(o1->IsSelected());
    EXPECT_TRUE(o2->IsSelected());
    // The group stays exclusive after the build as well: selecting o1 again must clear o2.
    o1->Selected(true, false);
    EXPECT_FALSE(o2->IsSelected());
    auto* tab = static_cast<CTabLayoutUI*>(manager.FindControl(L"tab")->GetInterface(L"TabLayout"));
    EXPECT_EQ(tab->GetCurSel(), 1);
    // Three pages make 0 to 2 the valid indices, so 3 is refused. Moving to 2 then has to hide
    // page 1 as well as show page 2.
    EXPECT_FALSE(tab->SelectItem(3));
    EXPECT_TRUE(tab->SelectItem(2));
    EXPECT_FALSE(tab->GetItemAt(1)->IsVisible());
    EXPECT_TRUE(tab->GetItemAt(2)->IsVisible());
}

// Each file fails in its own way: the loader has no such name, the XML is cut off, the window
// holds a font but no control, or the outer element is not Window.
TEST(Builder, MissingOrBrokenLayoutsBuildNothing) {
    auto loader = LoaderOf({
        {L"broken.xml", "<Window size=\"1,1\"><VerticalLayout>"},
        {L"empty.xml", "<Window size=\"1,1\"><Font id=\"0\" name=\"x\" size=\"9\"/></Window>"},
        {L"other.xml", "<Dialog><Control/></Dialog>"},
    });
    for (const wchar_t* file : {L"absent.xml", L"broken.xml", L"empty.xml", L"other.xml"}) {
        // A fresh manager per file keeps settings read from one layout out of the next. It is
        // declared before the root, so a tree built by mistake is destroyed first.
        CPaintManagerUI manager;
        std::unique_ptr<CControlUI> root(BuildLayout(file, manager, nullptr, loader));
        EXPECT_EQ(root, nullptr) << testing::PrintToString(std::wstring(file));
    }
}

TEST(Builder, AttributesFallBackToTheBaseAndKeepTheirMeaning) {
    auto loader = LoaderOf({{L"b.xml", R"(<Window size="10,10"><Button name="b" text="浏览"
        textpadding="12,0,0,0" align="left" enabled="false" visible="false" cursor="hand"
        width="56" height="30" normalimage="file='btn_bg.png' source='0,0,90,34'"/></Window>)"}});
    CPaintManagerUI manager;
    manager.AttachRoot(BuildLayout(L"b.xml", manager, nullptr, loader));
    CControlUI* button = manager.FindControl(L"b");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->GetInterface(L"Button"), nullptr);
    EXPECT_NE(button->GetInterface(L"Label"), nullptr);
    EXPECT_EQ(button->GetInterface(L"Option"), nullptr);
    EXPECT_FALSE(button->IsEnabled());
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(button->IsHandCursor());
    EXPECT_EQ(button->GetFixedWidth(), 56);
    EXPECT_EQ(button->GetFixedHeight(), 30);
    // DT_LEFT is 0, so the mask is what makes this a real check: both the centre and the right bit
    // must be clear.
    EXPECT_EQ(button->GetTextStyle() & (DT_LEFT | DT_CENTER | DT_RIGHT),
              static_cast<UINT>(DT_LEFT));
    // Setting a style replaces the old one whole. The exact comparison would fail if earlier flags
    // were merged in.
    button->SetTextStyle(DT_SINGLELINE | DT_CENTER);
    EXPECT_EQ(button->GetTextStyle(), static_cast<UINT>(DT_SINGLELINE | DT_CENTER));
}

}  // namespace
}  // namespace tarn::kit
