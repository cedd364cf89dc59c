/*
 * Selects a page by storing its index and setting the visibility of each child to match. Both the
 * selectedid attribute and SelectItem go through ApplySelection.
 */
#include "kit/tab_layout.h"

#include <cwchar>

#include "kit/attribute_parse.h"

namespace tarn::kit {

CControlUI* CTabLayoutUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"TabLayout") == 0) return this;
    return CContainerUI::GetInterface(name);
}

void CTabLayoutUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"selectedid") == 0) {
        // The index is not checked against the page count, since pages may be added later;
        // unreadable text keeps the old one.
        if (auto index = ParseInt(value)) selected_ = *index;
        ApplySelection();
        return;
    }
    CContainerUI::SetAttribute(name, value);
}

bool CTabLayoutUI::SelectItem(int index) {
    if (index < 0 || index >= GetCount()) return false;
    selected_ = index;
    ApplySelection();
    NeedUpdate();
    return true;
}

void CTabLayoutUI::ApplySelection() {
    for (int i = 0; i < GetCount(); ++i)
        GetItemAt(i)->SetVisible(i == selected_);
}

}  // namespace tarn::kit
