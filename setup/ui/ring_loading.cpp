/*
 * Animates the ring by swapping its background image: attributes supply the strip and its frame
 * count, then each tick of the ring's timer advances the index and rebuilds the image string.
 * Other events and attributes go on to the label.
 */
#include "ui/ring_loading.h"

#include <cwchar>

#include "kit/paint_manager.h"
#include "ui/attribute_number.h"

namespace tarn {

int NextRingFrame(int frame, int count) {
    int next = frame + 1;
    return next < count ? next : 0;
}

std::wstring RingFrameImage(const std::wstring& file, int frame) {
    // Frame 2 gives source='40,0,60,20': left, top, right, bottom.
    return L"file='" + file + L"' source='" + std::to_wstring(frame * 20) + L",0," +
           std::to_wstring(frame * 20 + 20) + L",20'";
}

CRingLoadingUI::~CRingLoadingUI() {
    // Before the label part goes, so no tick can reach a half-destroyed ring.
    if (manager_) manager_->KillTimer(this, kFrameTimerId);
}

kit::CControlUI* CRingLoadingUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"RingLoading") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CRingLoadingUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"srcimage") == 0) {
        sourceImage_ = value;
    } else if (std::wcscmp(name, L"imagecount") == 0) {
        frameCount_ = LeadingNumber(value);
    } else {
        CLabelUI::SetAttribute(name, value);
    }
}

void CRingLoadingUI::DoEvent(kit::TEventUI& event) {
    if (event.Type != kit::UIEVENT_TIMER || event.wParam != kFrameTimerId) {
        CLabelUI::DoEvent(event);
        return;
    }
    // Steps before drawing, so the first tick shows frame 1 if the strip has two or more.
    frame_ = NextRingFrame(frame_, frameCount_);
    SetBkImage(RingFrameImage(sourceImage_, frame_));
    Invalidate();
}

}  // namespace tarn
