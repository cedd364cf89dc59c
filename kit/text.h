// A label whose text wraps at word boundaries when `multiline` is true.
#pragma once

#include "kit/label.h"

namespace tarn::kit {

class CTextUI : public CLabelUI {
public:
    const wchar_t* GetClass() const override { return L"TextUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
};

}  // namespace tarn::kit
