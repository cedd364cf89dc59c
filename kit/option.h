// A button with a selected state: radio within a `group`, toggle without one.
// Raises "click" and then "selectchanged".
#pragma once

#include "kit/button.h"

namespace tarn::kit {

class COptionUI : public CButtonUI {
public:
    const wchar_t* GetClass() const override { return L"OptionUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    bool IsSelected() const { return selected_; }
    // Selecting one option of a group clears the others of that group.
    virtual void Selected(bool selected, bool notify = true);
    const std::wstring& GetGroup() const { return group_; }

protected:
    void Activate() override;
    void PaintStatusImage(HDC hdc) override;
    DWORD CurrentTextColor() const override;

    std::wstring group_;
    std::wstring selectedImage_, selectedHotImage_;
    DWORD selectedTextColor_ = 0;
    bool selected_ = false;
};

}  // namespace tarn::kit
