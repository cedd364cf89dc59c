/*
 * Answers to its own interface name and passes others up to the container.
 */
#include "kit/horizontal_layout.h"

#include <cwchar>

namespace tarn::kit {

CControlUI* CHorizontalLayoutUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"HorizontalLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

}  // namespace tarn::kit
