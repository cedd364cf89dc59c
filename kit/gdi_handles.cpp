/*
 * Builds a 32-bit bitmap selected into its own memory DC, so GDI calls and direct pixel writes
 * reach the same memory.
 */
#include "kit/gdi_handles.h"

#include <cstring>

namespace tarn::kit {

bool PixelSurface::Create(int width, int height) {
    Reset();
    if (width <= 0 || height <= 0) return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // A negative height puts row 0 at the top, so pixel (x, y) is at y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    bitmap_.reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!bitmap_ || !bits) return false;
    dc_.reset(::CreateCompatibleDC(nullptr));
    if (!dc_) {
        bitmap_.reset();
        return false;
    }
    oldBitmap_ = ::SelectObject(dc_.get(), bitmap_.get());
    pixels_ = static_cast<DWORD*>(bits);
    width_ = width;
    height_ = height;
    std::memset(pixels_, 0, static_cast<size_t>(width) * height * 4);
    return true;
}

void PixelSurface::Reset() {
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    if (dc_ && oldBitmap_) ::SelectObject(dc_.get(), oldBitmap_);
    oldBitmap_ = nullptr;
    dc_.reset();
    bitmap_.reset();
    pixels_ = nullptr;
    width_ = height_ = 0;
}

}  // namespace tarn::kit
