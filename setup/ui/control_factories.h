// The windows' hooks for layout class names the kit does not know.
#pragma once

#include "kit/control.h"

namespace tarn {

// A new CRingLoadingUI for "RingLoading" (exactly); nullptr for any other name.
// The caller owns the control.
kit::CControlUI* CreateLoadingBoxControl(const wchar_t* className);

// A new CAniLabelUI for "AniLabel" (exactly); nullptr for any other name.
kit::CControlUI* CreateMainWindowControl(const wchar_t* className);

}  // namespace tarn
