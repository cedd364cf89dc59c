#include "ui/message_box_plan.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

const std::wstring kError = L"file='messagebox_icon_16x16.png' source='0,0,16,16'";
const std::wstring kQuestion = L"file='messagebox_icon_16x16.png' source='0,16,16,32'";
const std::wstring kWarning = L"file='messagebox_icon_16x16.png' source='0,48,16,64'";
const std::wstring kSuccess = L"file='messagebox_icon_16x16.png' source='0,32,16,48'";

TEST(MessageBoxPlan, IconFollowsTheFlagsElseTheButtonForm) {
    struct Case {
        UINT flags;
        std::wstring icon;
    };
    const Case cases[] = {
        {16, kError},   {20, kError},    {32, kQuestion},   {36, kQuestion}, {48, kWarning},
        {52, kWarning}, {256, kSuccess}, {260, kSuccess},   {0, kSuccess},   {4, kQuestion},
        {64, kSuccess}, {68, kQuestion}, {0x10F, kSuccess}, {272, kSuccess}, {276, kQuestion},
    };
    MessageBoxTexts texts;
    texts.confirm = L"确定";
    texts.second = L"取消";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(PlanMessageBox(texts, c.flags).icon, c.icon);
    }
}

TEST(MessageBoxPlan, ButtonFormsAndTheirTexts) {
    struct Case {
        UINT flags;
        const wchar_t* confirm;
        const wchar_t* second;
        std::optional<std::wstring> okText;
        std::optional<std::wstring> noText;
        bool hideNo;
    };
    const Case cases[] = {
        // Warning with one button: the second button and its shadow go.
        {48, L"我知道了", nullptr, L"我知道了", std::nullopt, true},
        {48, L"我知道了", L"取消", L"我知道了", std::nullopt, true},
        {256, nullptr, nullptr, L"", std::nullopt, true},
        {36, L"是", L"否", L"是", L"否", false},
        // Only one of the two texts: both buttons keep the layout's texts.
        {36, L"是", nullptr, std::nullopt, std::nullopt, false},
        {36, nullptr, L"否", std::nullopt, std::nullopt, false},
        {52, L"", L"", L"", L"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        MessageBoxTexts texts;
        texts.confirm = c.confirm;
        texts.second = c.second;
        MessageBoxPlan plan = PlanMessageBox(texts, c.flags);
        EXPECT_EQ(plan.okText, c.okText);
        EXPECT_EQ(plan.noText, c.noText);
        EXPECT_EQ(plan.hideNo, c.hideNo);
    }
}

TEST(MessageBoxPlan, FirstLineAloneWrapsAndASecondLineKeepsTheLayout) {
    struct Case {
        const wchar_t* first;
        const wchar_t* second;
        std::wstring tips1;
        std::optional<std::wstring> tips2;
        bool wrap;
    };
    const Case cases[] = {
        {L"安装失败，请重试。", nullptr, L"安装失败，请重试。", std::nullopt, true},
        {L"第一行", L"第二行", L"第一行", L"第二行", false},
        // An empty second line is still a second line.
        {L"第一行", L"", L"第一行", L"", false},
        {nullptr, nullptr, L"", std::nullopt, true},
    };
    for (const auto& c : cases) {
        MessageBoxTexts texts;
        texts.firstLine = c.first;
        texts.secondLine = c.second;
        MessageBoxPlan plan = PlanMessageBox(texts, 48);
        EXPECT_EQ(plan.tips1, c.tips1);
        EXPECT_EQ(plan.tips2, c.tips2);
        EXPECT_EQ(plan.wrapTips1, c.wrap);
    }
    EXPECT_EQ(kWrappedTipsWidth, 392);
    EXPECT_EQ(kWrappedTipsHeight, 44);
}

TEST(MessageBoxPlan, LinkCaptionAndOptions) {
    MessageBoxTexts none;
    MessageBoxPlan bare = PlanMessageBox(none, 36);
    EXPECT_FALSE(bare.showLink);
    EXPECT_FALSE(bare.linkText);
    EXPECT_FALSE(bare.caption);
    EXPECT_FALSE(bare.showOptions);

    MessageBoxTexts texts;
    texts.link = L"查看详情";
    texts.caption = L"提示";
    MessageBoxPlan linked = PlanMessageBox(texts, 36);
    EXPECT_TRUE(linked.showLink);
    EXPECT_EQ(linked.linkText, L"查看详情");
    EXPECT_EQ(linked.caption, L"提示");

    // Either option alone brings both into view.
    for (bool first : {true, false}) {
        MessageBoxTexts options;
        (first ? options.firstOption : options.secondOption) = L"保留";
        MessageBoxPlan plan = PlanMessageBox(options, 36);
        EXPECT_TRUE(plan.showOptions);
        EXPECT_EQ(plan.firstOption, first ? L"保留" : L"");
        EXPECT_EQ(plan.secondOption, first ? L"" : L"保留");
    }
}

TEST(MessageBoxAnswer, ClickedControlGivesTheAnswer) {
    struct Case {
        const wchar_t* control;
        bool optionsVisible;
        bool check1Selected;
        std::optional<int> answer;
    };
    const Case cases[] = {
        {L"btn_ok", false, true, 6},
        {L"BTN_OK", false, false, 6},
        {L"btn_no", false, true, 7},
        {L"btn_no", true, true, 7},
        {L"btn_close", false, true, 8},
        {L"Btn_Close", true, false, 8},
        {L"btn_link", false, true, 9},
        {L"btn_ok", true, true, 10},
        {L"btn_ok", true, false, 11},
        {L"check_1", true, true, std::nullopt},
        {L"check_2", true, false, std::nullopt},
        {L"btn_ok2", false, true, std::nullopt},
        {L"", false, true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.optionsVisible << c.check1Selected);
        EXPECT_EQ(MessageBoxAnswer(c.control, c.optionsVisible, c.check1Selected), c.answer);
    }
}

}  // namespace
}  // namespace tarn
