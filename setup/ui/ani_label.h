// A label that names an animation image; nothing in the installer animates
// it, and it draws no background image.
#pragma once

#include <string>

#include "kit/label.h"

namespace tarn {

class CAniLabelUI : public kit::CLabelUI {
public:
    const wchar_t* GetClass() const override { return L"AnimationLabelUI"; }
    kit::CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    const std::wstring& image() const { return image_; }
    int imageWidth() const { return imageWidth_; }
    int imageHeight() const { return imageHeight_; }

protected:
    void PaintBkImage(HDC hdc) override;

private:
    std::wstring image_;
    int imageWidth_ = 0;
    int imageHeight_ = 0;
};

}  // namespace tarn
