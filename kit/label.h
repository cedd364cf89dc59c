// Single-line text over an optional background.
#pragma once

#include "kit/control.h"

namespace tarn::kit {

class CLabelUI : public CControlUI {
public:
    CLabelUI();
    const wchar_t* GetClass() const override { return L"LabelUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;

protected:
    void PaintText(HDC hdc) override;
};

}  // namespace tarn::kit
