// The loading box's spinning ring: steps through a strip of 20 x 20 frames
// on its window's timer.
#pragma once

#include <string>

#include "kit/label.h"
#include "kit/ui_types.h"

namespace tarn {

// The frame after frame in a strip of count frames; back to 0 at the end (and
// always 0 for strips of fewer than two frames).
int NextRingFrame(int frame, int count);

// The background image string showing one frame of the strip in file.
std::wstring RingFrameImage(const std::wstring& file, int frame);

class CRingLoadingUI : public kit::CLabelUI {
public:
    // The window starts this timer for the ring; the ring only answers it.
    static constexpr UINT kFrameTimerId = 100;

    CRingLoadingUI() = default;
    ~CRingLoadingUI() override;

    const wchar_t* GetClass() const override { return L"RingLoading"; }
    kit::CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void DoEvent(kit::TEventUI& event) override;

    int frame() const { return frame_; }
    const std::wstring& sourceImage() const { return sourceImage_; }
    int frameCount() const { return frameCount_; }

private:
    int frame_ = 0;
    std::wstring sourceImage_;
    int frameCount_ = 0;
};

}  // namespace tarn
