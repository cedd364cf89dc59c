/*
 * Answers the name "VerticalLayout" with this control and leaves other names to the container.
 */
#include "kit/vertical_layout.h"

#include <cwchar>

namespace tarn::kit {

CControlUI* CVerticalLayoutUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"VerticalLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

}  // namespace tarn::kit
