/*
 * Answers to its own kind name first, then to those COptionUI knows.
 */
#include "kit/check_box.h"

#include <cwchar>

namespace tarn::kit {

CControlUI* CCheckBoxUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"CheckBox") == 0) return this;
    return COptionUI::GetInterface(name);
}

}  // namespace tarn::kit
