/*
 * Compares layout class names case-sensitively, so another spelling or a null name yields nullptr,
 * and each factory knows only its own window's control.
 */
#include "ui/control_factories.h"

#include <cwchar>

#include "ui/ani_label.h"
#include "ui/ring_loading.h"

namespace tarn {

kit::CControlUI* CreateLoadingBoxControl(const wchar_t* className) {
    if (className && std::wcscmp(className, L"RingLoading") == 0) return new CRingLoadingUI;
    return nullptr;
}

kit::CControlUI* CreateMainWindowControl(const wchar_t* className) {
    if (className && std::wcscmp(className, L"AniLabel") == 0) return new CAniLabelUI;
    return nullptr;
}

}  // namespace tarn
