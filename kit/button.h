// A clickable label with images and colours per state (normal, hot, pushed,
// disabled); raises "click".
#pragma once

#include "kit/label.h"

namespace tarn::kit {

class CButtonUI : public CLabelUI {
public:
    CButtonUI();
    const wchar_t* GetClass() const override { return L"ButtonUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    bool IsInteractive() const override { return true; }
    void DoEvent(TEventUI& event) override;
    void SetEnabled(bool enabled) override;
    bool PerformClick() override;
    // Whether any state draws an image, which sets a framed button apart from a link.
    bool HasImages() const { return !normalImage_.empty() || !hotImage_.empty(); }

    bool IsHot() const { return hot_; }
    bool IsPushed() const { return pushed_; }

protected:
    // The click itself; options add their selection change.
    virtual void Activate();
    void PaintBkColor(HDC hdc) override;
    void PaintStatusImage(HDC hdc) override;
    DWORD CurrentTextColor() const override;

    std::wstring normalImage_, hotImage_, pushedImage_, disabledImage_;
    DWORD hotTextColor_ = 0, pushedTextColor_ = 0;
    DWORD hotBkColor_ = 0, pushedBkColor_ = 0;
    bool hot_ = false;
    bool pushed_ = false;
};

}  // namespace tarn::kit
