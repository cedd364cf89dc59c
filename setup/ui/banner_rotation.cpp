#include "ui/banner_rotation.h"

#include <cwchar>

namespace tarn {

std::wstring BannerFile(int index) {
    return L"bg_banner" + std::to_wstring(index) + L".png";
}

BannerFrame NextBanner(int index) {
    BannerFrame frame;
    frame.index = index % kBannerCount + 1;
    const int previous = (frame.index + kBannerCount - 2) % kBannerCount + 1;
    frame.banner = BannerFile(frame.index);
    frame.under = BannerFile(previous);
    frame.over = L"file='" + frame.banner + L"' fade='0'";
    frame.captionId = L"DES_TEXT" + std::to_wstring(frame.index);
    return frame;
}

FadeFrame NextFade(int level, const std::wstring& banner) {
    FadeFrame frame;
    frame.level = level + kFadeStep;
    if (frame.level > kFadeOpaque - 1) {
        frame.level = kFadeOpaque;
        frame.done = true;
    }
    // The attribute text has always fitted 128 characters; a longer banner
    // name is cut there rather than overrun anything.
    wchar_t image[128];
    std::swprintf(image, 128, L"file='%ls' fade='%d'", banner.c_str(), frame.level);
    frame.image = image;
    return frame;
}

}  // namespace tarn
