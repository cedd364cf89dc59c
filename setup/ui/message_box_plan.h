// What the message box shows for a given set of texts and flags, and what a
// click answers: decided here, applied by the window.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace tarn {

// Every text may be nullptr (absent); an empty text is present.
struct MessageBoxTexts {
    const wchar_t* confirm = nullptr;
    const wchar_t* second = nullptr;
    const wchar_t* firstLine = nullptr;
    const wchar_t* secondLine = nullptr;
    const wchar_t* caption = nullptr;
    const wchar_t* link = nullptr;
    const wchar_t* firstOption = nullptr;
    const wchar_t* secondOption = nullptr;
};

// An absent optional leaves that control as the layout built it.
struct MessageBoxPlan {
    std::optional<std::wstring> okText;
    std::optional<std::wstring> noText;
    // btn_no and its shadow label_no.
    bool hideNo = false;
    std::wstring icon;
    bool showLink = false;
    std::optional<std::wstring> linkText;
    std::optional<std::wstring> caption;
    std::wstring tips1;
    std::optional<std::wstring> tips2;
    // No second line: txt_tips1 grows to 392 x 44 and wraps onto a second line.
    bool wrapTips1 = false;
    // check_1, check_2 and options_lyt shown with these texts, txt_tips2 hidden.
    bool showOptions = false;
    std::wstring firstOption;
    std::wstring secondOption;
};

inline constexpr UINT kTwoButtonsFlag = 4;
inline constexpr int kWrappedTipsWidth = 392;
inline constexpr int kWrappedTipsHeight = 44;

// The icon image string that flags name (the flags without their low four
// bits: 16 error, 32 question, 48 warning, 256 success), or nothing.
std::optional<std::wstring> MessageBoxIconForFlags(UINT flags);

MessageBoxPlan PlanMessageBox(const MessageBoxTexts& texts, UINT flags);

// The answer a click on the named control gives (names compared without
// regard to case), or nothing when that control does not answer.
std::optional<int> MessageBoxAnswer(std::wstring_view clicked, bool optionsVisible,
                                    bool check1Selected);

}  // namespace tarn
