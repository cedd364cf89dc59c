// A control that owns children; they overlap, each filling the inset area.
#pragma once

#include <memory>
#include <vector>

#include "kit/control.h"

namespace tarn::kit {

class CContainerUI : public CControlUI {
public:
    CContainerUI();
    ~CContainerUI() override;

    const wchar_t* GetClass() const override;
    CControlUI* GetInterface(const wchar_t* name) override;

    // Takes ownership; false for a null control.
    bool Add(CControlUI* control);
    int GetCount() const override { return static_cast<int>(items_.size()); }
    CControlUI* GetItemAt(int index) const override;
    LayoutKind GetLayoutKind() const override { return LayoutKind::kStack; }

    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    CControlUI* FindControlAt(POINT point) override;
    CControlUI* FindControlByName(const std::wstring& name) override;
    void DoPaint(HDC hdc, const RECT& paint) override;

private:
    std::vector<std::unique_ptr<CControlUI>> items_;
};

}  // namespace tarn::kit
