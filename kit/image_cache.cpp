/*
 * Reads images from the skin's resources, decodes them through WIC and keeps the results in one
 * process-wide map. LoadImageScaled looks in the map first, then tries the file drawn for the
 * requested percentage, then the plain one, handing the bytes to DecodeImage and storing whatever
 * came out, null included. The map owns the images, so the pointers given out last until
 * ClearImageCache.
 */
#include "kit/image_cache.h"

#include <wincodec.h>

#include <map>
#include <utility>

#include "kit/attribute_parse.h"
#include "kit/resource_zip.h"

namespace tarn::kit {
namespace {

// windowscodecs is reached through COM only, so its GUIDs are spelt here.
const CLSID kWicFactory = {
    0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const GUID kPixelFormatPbgra = {
    0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x10}};
const IID kIidWicFactory = {
    0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};

using Cache = std::map<std::pair<std::wstring, int>, std::unique_ptr<KitImage>>;

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

std::unique_ptr<KitImage> DecodeImage(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    ComPtr<IWICImagingFactory> factory;
    if (FAILED(CoCreateInstance(kWicFactory, nullptr, CLSCTX_INPROC_SERVER, kIidWicFactory,
                                factory.put_void()))) {
        return nullptr;
    }
    // The stream reads from `bytes` without copying them, so the pixels must be pulled out by
    // CopyPixels before this function returns.
    ComPtr<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.put()))) return nullptr;
    auto* data = reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()));
    if (FAILED(stream->InitializeFromMemory(data, static_cast<DWORD>(bytes.size())))) {
        return nullptr;
    }
    ComPtr<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, decoder.put()))) {
        return nullptr;
    }
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(decoder->GetFrame(0, frame.put()))) return nullptr;
    ComPtr<IWICFormatConverter> converter;
    if (FAILED(factory->CreateFormatConverter(converter.put()))) return nullptr;
    if (FAILED(converter->Initialize(frame.get(), kPixelFormatPbgra, WICBitmapDitherTypeNone,
                                     nullptr, 0.0, WICBitmapPaletteTypeCustom))) {
        return nullptr;
    }
    UINT width = 0, height = 0;
    if (FAILED(converter->GetSize(&width, &height)) || width == 0 || height == 0) return nullptr;
    auto image = std::make_unique<KitImage>();
    if (!image->surface.Create(static_cast<int>(width), static_cast<int>(height))) return nullptr;
    // Four bytes a pixel with no padding between rows: 10 by 5 pixels give a stride of 40 and a
    // buffer of 200.
    UINT stride = width * 4;
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height,
                                     reinterpret_cast<BYTE*>(image->surface.pixels())))) {
        return nullptr;
    }
    return image;
}

const KitImage* LoadImageScaled(const std::wstring& file, int percent) {
    auto key = std::make_pair(file, percent);
    Cache& cache = TheCache();
    auto found = cache.find(key);
    // A stored null is returned too, so a missing file is not looked for again until the cache is
    // cleared.
    if (found != cache.end()) return found->second.get();
    std::unique_ptr<KitImage> image;
    if (percent != 100) {
        std::wstring scaled = ScaledFileName(file, percent);
        if (auto bytes = ReadResourceFile(scaled)) {
            image = DecodeImage(*bytes);
            if (image) {
                image->file = scaled;
                image->percent = percent;
            }
        }
    }
    // Reached with no image at 100 percent, or when the scaled file was absent or would not
    // decode; `percent` then keeps its default of 100.
    if (!image) {
        if (auto bytes = ReadResourceFile(file)) {
            image = DecodeImage(*bytes);
            if (image) image->file = file;
        }
    }
    // Taken before the move, which empties `image` but leaves the object where it is.
    const KitImage* result = image.get();
    cache.emplace(key, std::move(image));
    return result;
}

void ClearImageCache() {
    TheCache().clear();
}

}  // namespace tarn::kit
