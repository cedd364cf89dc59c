// Stacks its children left to right.
#pragma once

#include "kit/container.h"

namespace tarn::kit {

class CHorizontalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override { return L"HorizontalLayoutUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    LayoutKind GetLayoutKind() const override { return LayoutKind::kHorizontal; }
};

}  // namespace tarn::kit
