// The installing page's banners: which one shows next and how far it has
// faded in over the one before.
#pragma once

#include <string>

namespace tarn {

constexpr int kBannerCount = 3;
constexpr int kFadeStep = 5;
constexpr int kFadeOpaque = 255;

// What one banner tick puts on the two stacked backgrounds.
struct BannerFrame {
    int index = 1;           // 1 to 3, the banner now fading in
    std::wstring banner;     // its file, "bg_bannerN.png"
    std::wstring under;      // the lower surface: the banner before it
    std::wstring over;       // the upper surface, still fully transparent
    std::wstring captionId;  // bundle text "DES_TEXTN"
};

// The tick after the banner currently at index; after 3 comes 1.
BannerFrame NextBanner(int index);

// What one fade tick puts on the upper surface.
struct FadeFrame {
    int level = 0;       // 0 to 255
    bool done = false;   // opaque: the fade timer stops
    std::wstring image;  // "file='...' fade='N'"
};

FadeFrame NextFade(int level, const std::wstring& banner);

// "bg_bannerN.png".
std::wstring BannerFile(int index);

}  // namespace tarn
