// An option that toggles on every click.
#pragma once

#include "kit/option.h"

namespace tarn::kit {

class CCheckBoxUI : public COptionUI {
public:
    const wchar_t* GetClass() const override { return L"CheckBoxUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    bool GetCheck() const { return IsSelected(); }
    void SetCheck(bool check) { Selected(check); }
};

}  // namespace tarn::kit
