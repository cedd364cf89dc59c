// Move-only owners of the GDI objects the kit creates.
#pragma once

#include <windows.h>

#include "system/handles.h"

namespace tarn::kit {

template <typename T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteObject(h); }
};

struct MemoryDcTraits {
    using Handle = HDC;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};

struct IconTraits {
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::DestroyIcon(h); }
};

using UniqueBitmap = UniqueOwner<GdiObjectTraits<HBITMAP>>;
using UniqueFont = UniqueOwner<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueOwner<GdiObjectTraits<HBRUSH>>;
using UniqueRegion = UniqueOwner<GdiObjectTraits<HRGN>>;
using UniqueMemoryDc = UniqueOwner<MemoryDcTraits>;
using UniqueIcon = UniqueOwner<IconTraits>;

// Selects an object into a DC for the scope and puts the previous one back.
class SelectScope {
public:
    SelectScope(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
    ~SelectScope() { ::SelectObject(dc_, old_); }
    SelectScope(const SelectScope&) = delete;
    SelectScope& operator=(const SelectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// A top-down 32-bit DIB section (premultiplied BGRA) with its own memory DC.
class PixelSurface {
public:
    PixelSurface() = default;
    ~PixelSurface() { Reset(); }
    PixelSurface(const PixelSurface&) = delete;
    PixelSurface& operator=(const PixelSurface&) = delete;

    // Cleared to transparent black; false when GDI refuses the size.
    bool Create(int width, int height);
    void Reset();
    HDC dc() const { return dc_.get(); }
    HBITMAP bitmap() const { return bitmap_.get(); }
    DWORD* pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    UniqueMemoryDc dc_;
    UniqueBitmap bitmap_;
    HGDIOBJ oldBitmap_ = nullptr;
    DWORD* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace tarn::kit
