/*
 * Decides what a message box shows and what a click in it answers, without touching a window.
 * PlanMessageBox turns texts and flags into a plan that CMessageBox::Apply carries to the
 * controls, and CMessageBox::Notify asks MessageBoxAnswer about each clicked name. The plan holds
 * copies of the texts.
 */
#include "ui/message_box_plan.h"

#include <cwctype>

namespace tarn {
namespace {

constexpr const wchar_t* kErrorIcon = L"file='messagebox_icon_16x16.png' source='0,0,16,16'";
constexpr const wchar_t* kQuestionIcon = L"file='messagebox_icon_16x16.png' source='0,16,16,32'";
constexpr const wchar_t* kWarningIcon = L"file='messagebox_icon_16x16.png' source='0,48,16,64'";
constexpr const wchar_t* kSuccessIcon = L"file='messagebox_icon_16x16.png' source='0,32,16,48'";

bool SameName(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    }
    return true;
}

// Building a std::wstring from nullptr is undefined, so an absent text becomes an empty one here.
std::wstring OrEmpty(const wchar_t* text) {
    return text ? text : L"";
}

}  // namespace

std::optional<std::wstring> MessageBoxIconForFlags(UINT flags) {
    // Dropping the low four bits removes the button choice: 36 becomes 32, the question icon,
    // while 4 becomes 0 and names no icon.
    switch (flags & ~0xFu) {
        case 16:
            return kErrorIcon;
        case 32:
            return kQuestionIcon;
        case 48:
            return kWarningIcon;
        case 256:
            return kSuccessIcon;
        default:
            return std::nullopt;
    }
}

MessageBoxPlan PlanMessageBox(const MessageBoxTexts& texts, UINT flags) {
    MessageBoxPlan plan;
    if (flags & kTwoButtonsFlag) {
        plan.icon = kQuestionIcon;
        // One text alone would pair a labelled button with a blank one.
        if (texts.confirm && texts.second) {
            plan.okText = texts.confirm;
            plan.noText = texts.second;
        }
    } else {
        plan.okText = OrEmpty(texts.confirm);
        plan.icon = kSuccessIcon;
        plan.hideNo = true;
    }
    if (texts.link) {
        plan.showLink = true;
        plan.linkText = texts.link;
    }
    // Runs after the branches above so that an icon named by the flags replaces their default: 20
    // (16 + 4) starts with the question icon and ends with the error icon.
    if (auto icon = MessageBoxIconForFlags(flags)) plan.icon = *icon;
    if (texts.caption) plan.caption = texts.caption;
    plan.tips1 = OrEmpty(texts.firstLine);
    if (texts.secondLine) {
        plan.tips2 = texts.secondLine;
    } else {
        plan.wrapTips1 = true;
    }
    // One option text is enough to show both options; the other then gets an empty text.
    if (texts.firstOption || texts.secondOption) {
        plan.showOptions = true;
        plan.firstOption = OrEmpty(texts.firstOption);
        plan.secondOption = OrEmpty(texts.secondOption);
    }
    return plan;
}

std::optional<int> MessageBoxAnswer(std::wstring_view clicked, bool optionsVisible,
                                    bool check1Selected) {
    if (SameName(clicked, L"btn_close")) return 8;
    if (SameName(clicked, L"btn_no")) return 7;
    if (SameName(clicked, L"btn_link")) return 9;
    if (SameName(clicked, L"btn_ok")) {
        if (!optionsVisible) return 6;
        // Only check_1 is consulted, so 11 means that the first option was not selected.
        return check1Selected ? 10 : 11;
    }
    return std::nullopt;
}

}  // namespace tarn
