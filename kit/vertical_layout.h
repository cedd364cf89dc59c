// Stacks its children top to bottom.
#pragma once

#include "kit/container.h"

namespace tarn::kit {

class CVerticalLayoutUI : public CContainerUI {
public:
    const wchar_t* GetClass() const override { return L"VerticalLayoutUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    LayoutKind GetLayoutKind() const override { return LayoutKind::kVertical; }
};

}  // namespace tarn::kit
