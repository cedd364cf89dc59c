/*
 * Owns child controls and passes manager changes, hit tests, name searches and painting down the
 * tree. Add gives a child its manager and parent, and SetManager repeats that for the whole
 * subtree. Painting narrows the dirty rectangle to this container before a child sees it.
 */
#include "kit/container.h"

#include <cwchar>

namespace tarn::kit {

CContainerUI::CContainerUI() = default;

// Children go first, while this container is still whole for their callbacks.
CContainerUI::~CContainerUI() {
    while (!items_.empty())
        items_.pop_back();
}

const wchar_t* CContainerUI::GetClass() const {
    return L"ContainerUI";
}

CControlUI* CContainerUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"Container") == 0) return this;
    return CControlUI::GetInterface(name);
}

bool CContainerUI::Add(CControlUI* control) {
    if (!control) return false;
    items_.emplace_back(control);
    // manager_ may still be null here; a later SetManager on this container then hands the real
    // one down.
    control->SetManager(manager_, this);
    NeedUpdate();
    return true;
}

CControlUI* CContainerUI::GetItemAt(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

void CContainerUI::SetManager(CPaintManagerUI* manager, CControlUI* parent) {
    CControlUI::SetManager(manager, parent);
    for (auto& item : items_)
        item->SetManager(manager, this);
}

CControlUI* CContainerUI::FindControlAt(POINT point) {
    if (!visible_ || !PtInRect(&rect_, point)) return nullptr;
    // Later children paint over earlier ones, so they are asked first.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (CControlUI* found = (*it)->FindControlAt(point)) return found;
    }
    // No child claimed the point, so the container itself is the hit.
    return this;
}

CControlUI* CContainerUI::FindControlByName(const std::wstring& name) {
    // With duplicate names the first match in depth-first order wins, parents before children.
    if (name_ == name) return this;
    for (auto& item : items_) {
        if (CControlUI* found = item->FindControlByName(name)) return found;
    }
    return nullptr;
}

void CContainerUI::DoPaint(HDC hdc, const RECT& paint) {
    RECT overlap;
    if (!IntersectRect(&overlap, &paint, &rect_)) return;
    CControlUI::DoPaint(hdc, paint);
    // Saving and restoring the DC keeps the clip set below from affecting whatever is painted
    // after this container.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, overlap.left, overlap.top, overlap.right, overlap.bottom);
    for (auto& item : items_) {
        if (item->IsVisible()) item->DoPaint(hdc, overlap);
    }
    RestoreDC(hdc, saved);
}

}  // namespace tarn::kit
