// The message box window: applies a MessageBoxPlan and records the answer.
#pragma once

#include <string>

#include "kit/option.h"
#include "kit/window_impl_base.h"
#include "ui/message_box_plan.h"

namespace tarn {

// Serves one box: Create, Apply, ShowModal, then answer(). The object has to outlive the modal
// loop, because the answer is read from it afterwards.
class CMessageBox : public kit::WindowImplBase {
public:
    CMessageBox() = default;

    // Call it only after InitWindow has run; before that the control pointers are null and the
    // plan would be dropped without an error.
    void Apply(const MessageBoxPlan& plan);
    // 0 until a button answers.
    int answer() const { return answer_; }

protected:
    const wchar_t* GetWindowClassName() const override { return L"messagebox"; }
    std::wstring GetSkinFile() override;
    void InitWindow() override;
    void Notify(kit::TNotifyUI& notification) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    int answer_ = 0;
    // Filled by InitWindow and not deleted by this class; null until then.
    kit::CControlUI* caption_ = nullptr;
    kit::CControlUI* tips1_ = nullptr;
    kit::CControlUI* tips2_ = nullptr;
    kit::CControlUI* icon_ = nullptr;
    kit::CControlUI* ok_ = nullptr;
    kit::CControlUI* no_ = nullptr;
    kit::CControlUI* close_ = nullptr;
    kit::CControlUI* link_ = nullptr;
    kit::CControlUI* noShadow_ = nullptr;
    kit::CControlUI* okShadow_ = nullptr;
    kit::COptionUI* check1_ = nullptr;
    kit::COptionUI* check2_ = nullptr;
    kit::CControlUI* options_ = nullptr;
};

}  // namespace tarn
