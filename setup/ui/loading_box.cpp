/*
 * Shows two texts and a turning ring until Finish is called. InitWindow looks up the controls, so
 * texts set before the window exists are dropped. The finished_ flag decides whether a close
 * request is swallowed or let through.
 */
#include "ui/loading_box.h"

#include "ui/accessible_names.h"
#include "ui/box_messages.h"
#include "ui/control_factories.h"
#include "ui/ring_loading.h"

namespace tarn {
namespace {

constexpr UINT kRingStepMs = 50;

}  // namespace

void CLoadingBox::SetCaption(const std::wstring& caption) {
    if (caption_) caption_->SetText(caption);
}

void CLoadingBox::SetInfo(const std::wstring& info) {
    if (info_) info_->SetText(info);
}

void CLoadingBox::Finish() {
    // Set before Close, because OnClose swallows a close while the flag is still false.
    finished_ = true;
    Close(0);
}

LRESULT CLoadingBox::OnClose(UINT, WPARAM, LPARAM, bool& handled) {
    handled = !finished_;
    return 0;
}

LRESULT CLoadingBox::OnSysCommand(UINT, WPARAM wParam, LPARAM, bool& handled) {
    // The system uses the low four bits itself, so they are masked off: 0xF063 still counts as
    // SC_CLOSE, 0xF060.
    handled = (wParam & 0xFFF0) == SC_CLOSE && !finished_;
    return 0;
}

void CLoadingBox::InitWindow() {
    GiveAccessibleNames(m_pm);
    caption_ = m_pm.FindControl(L"txt_caption");
    info_ = m_pm.FindControl(L"txt_info");
    ring_ = m_pm.FindControl(L"ring_loading");
    if (ring_) m_pm.SetTimer(ring_, CRingLoadingUI::kFrameTimerId, kRingStepMs);
}

kit::CControlUI* CLoadingBox::CreateControl(const wchar_t* className) {
    return CreateLoadingBoxControl(className);
}

LRESULT CLoadingBox::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsSwallowedBoxMessage(message)) return 0;
    if (message == WM_DPICHANGED) RescaleForDpiChange(m_pm, GetHWND(), wParam, lParam);
    return WindowImplBase::HandleMessage(message, wParam, lParam);
}

}  // namespace tarn
