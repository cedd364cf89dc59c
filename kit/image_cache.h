// PNG images decoded once per (file, scale) into premultiplied 32-bit bitmaps.
#pragma once

#include <memory>
#include <string>

#include "kit/gdi_handles.h"

namespace tarn::kit {

struct KitImage {
    PixelSurface surface;
    // The file actually read and the scale it was drawn for (100 when the
    // plain image stands in for a missing scaled one).
    std::wstring file;
    int percent = 100;
};

// The image for a name at a percentage: "name@150.png" when the skin has it,
// else the plain file. Null when neither exists or decoding fails; the answer
// is cached either way.
const KitImage* LoadImageScaled(const std::wstring& file, int percent);

// Decodes PNG (or any WIC format) bytes; the thread must have COM initialised.
std::unique_ptr<KitImage> DecodeImage(const std::string& bytes);

// Drops every cached image.
void ClearImageCache();

}  // namespace tarn::kit
