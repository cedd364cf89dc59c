/*
 * Shows a MessageBoxPlan in the box's controls and turns clicks into an answer. InitWindow looks
 * the controls up by name, Apply writes the plan to them, and Notify records the answer and closes
 * the window. A control pointer that is null is skipped, so the rest of the plan still takes
 * effect.
 */
#include "ui/message_box_window.h"

#include <cwchar>

#include "text/language_bundle.h"
#include "ui/accessible_names.h"
#include "ui/box_messages.h"

namespace tarn {
namespace {

kit::COptionUI* AsOption(kit::CControlUI* control) {
    // The cast relies on the pointer having been asked for under the name "Option"; a null control
    // gives nullptr without being asked.
    return control ? static_cast<kit::COptionUI*>(control->GetInterface(L"Option")) : nullptr;
}

void SetTextOf(kit::CControlUI* control, const std::wstring& text) {
    if (control) control->SetText(text);
}

void SetVisibleOf(kit::CControlUI* control, bool visible) {
    if (control) control->SetVisible(visible);
}

}  // namespace

std::wstring CMessageBox::GetSkinFile() {
    return L"messagebox_" + LanguageName() + L".xml";
}

void CMessageBox::InitWindow() {
    GiveAccessibleNames(m_pm);
    caption_ = m_pm.FindControl(L"txt_caption");
    tips1_ = m_pm.FindControl(L"txt_tips1");
    tips2_ = m_pm.FindControl(L"txt_tips2");
    icon_ = m_pm.FindControl(L"txt_icon");
    ok_ = m_pm.FindControl(L"btn_ok");
    no_ = m_pm.FindControl(L"btn_no");
    close_ = m_pm.FindControl(L"btn_close");
    link_ = m_pm.FindControl(L"btn_link");
    noShadow_ = m_pm.FindControl(L"label_no");
    okShadow_ = m_pm.FindControl(L"label_ok");
    check1_ = AsOption(m_pm.FindControl(L"check_1"));
    check2_ = AsOption(m_pm.FindControl(L"check_2"));
    options_ = m_pm.FindControl(L"options_lyt");
}

void CMessageBox::Apply(const MessageBoxPlan& plan) {
    if (plan.okText) SetTextOf(ok_, *plan.okText);
    if (plan.noText) SetTextOf(no_, *plan.noText);
    // The shadow is a control of its own and would stay visible if only the button were hidden.
    if (plan.hideNo) {
        SetVisibleOf(noShadow_, false);
        SetVisibleOf(no_, false);
    }
    if (plan.linkText) SetTextOf(link_, *plan.linkText);
    SetVisibleOf(link_, plan.showLink);
    if (icon_) icon_->SetBkImage(plan.icon);
    if (plan.caption) SetTextOf(caption_, *plan.caption);
    SetTextOf(tips1_, plan.tips1);
    if (plan.tips2) SetTextOf(tips2_, *plan.tips2);
    if (plan.wrapTips1 && tips1_) {
        tips1_->SetFixedWidth(kWrappedTipsWidth);
        tips1_->SetFixedHeight(kWrappedTipsHeight);
        // DT_WORDBREAK has no effect while DT_SINGLELINE is set, so that bit is cleared first; the
        // other style bits are kept.
        tips1_->SetTextStyle((tips1_->GetTextStyle() & ~static_cast<UINT>(DT_SINGLELINE)) |
                             DT_WORDBREAK);
    }
    if (plan.showOptions) {
        SetTextOf(check1_, plan.firstOption);
        SetTextOf(check2_, plan.secondOption);
        SetVisibleOf(check1_, true);
        SetVisibleOf(check2_, true);
        SetVisibleOf(options_, true);
        // Hides the second line even when the plan gave it a text above.
        SetVisibleOf(tips2_, false);
    }
}

void CMessageBox::Notify(kit::TNotifyUI& notification) {
    if (_wcsicmp(notification.sType.c_str(), L"click") != 0 || !notification.pSender) return;
    const std::wstring& name = notification.pSender->GetName();
    if (_wcsicmp(name.c_str(), L"check_1") == 0 || _wcsicmp(name.c_str(), L"check_2") == 0) {
        // Clicking an option only selects it; the box stays open until a control that answers is
        // clicked.
        if (auto* option = AsOption(notification.pSender)) option->Selected(true, true);
        return;
    }
    // Both options have to exist and be visible. In a box without options btn_ok therefore answers
    // 6 and not 11.
    bool optionsVisible = check1_ && check2_ && check1_->IsVisible() && check2_->IsVisible();
    bool check1Selected = check1_ && check1_->IsSelected();
    if (auto answer = MessageBoxAnswer(name, optionsVisible, check1Selected)) {
        // Stored before closing, because the caller reads it from this object after the modal
        // loop. Closing the window in another way leaves it 0.
        answer_ = *answer;
        Close(static_cast<UINT>(answer_));
    }
}

LRESULT CMessageBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsSwallowedBoxMessage(message)) return 0;
    // Rescaling does not end the handling: the message still goes on to the base class.
    if (message == WM_DPICHANGED) RescaleForDpiChange(m_pm, GetHWND(), wParam, lParam);
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

}  // namespace tarn
