// A horizontal bar filled from the left in proportion to value/(max-min).
#pragma once

#include "kit/label.h"

namespace tarn::kit {

class CProgressUI : public CLabelUI {
public:
    const wchar_t* GetClass() const override { return L"ProgressUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;

    void SetValue(int value);
    int GetValue() const { return value_; }
    int GetMinValue() const { return min_; }
    int GetMaxValue() const { return max_; }
    void SetMinValue(int value);
    void SetMaxValue(int value);

protected:
    void PaintStatusImage(HDC hdc) override;

private:
    int min_ = 0;
    int max_ = 100;
    int value_ = 0;
    std::wstring foreImage_;
    DWORD foreColor_ = 0;
};

// Width in pixels of the filled part; value is clamped into [min, max].
int ProgressFill(int width, int min, int max, int value);

}  // namespace tarn::kit
