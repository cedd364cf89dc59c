// Shows one child page at a time; the others are hidden.
#pragma once

#include "kit/container.h"

namespace tarn::kit {

class CTabLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override { return L"TabLayoutUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    // False for an index out of range; the selection then stays.
    bool SelectItem(int index);
    int GetCurSel() const { return selected_; }
    // Keeps the shown page right as pages are added by the builder.
    void ApplySelection();

private:
    int selected_ = 0;
};

}  // namespace tarn::kit
