// Drawing into the back buffer: colours with alpha and rounding, images with
// source/dest/nine-grid/fade, and text.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tarn::kit {

class CPaintManagerUI;
struct KitImage;

// One stretch of a nine-grid: where it lands and what it takes.
struct ImagePiece {
    RECT dest;
    RECT source;
};

// Splits dest and source into the nine parts; borders too wide for either
// rectangle are dropped to zero, and empty parts are left out.
std::vector<ImagePiece> NineGridPieces(const RECT& dest, const RECT& source,
                                       const RECT& sourceCorner, const RECT& destCorner);

// Premultiplied pixels of a rounded rectangle in colour argb (0xAARRGGBB),
// the corners anti-aliased; round is the ellipse size of the corners.
void FillRoundedPixels(DWORD* pixels, int width, int height, SIZE round, DWORD argb);

// Fills rect with argb, blending when it is translucent or rounded.
void FillColor(HDC hdc, const RECT& rect, DWORD argb, SIZE round);

// Draws an image attribute string inside the control rectangle (client
// pixels). drawnFile, when given, receives the file actually drawn.
bool DrawImageString(HDC hdc, CPaintManagerUI& manager, const RECT& control,
                     const std::wstring& image, std::wstring* drawnFile);

// Draws the part `source` (100 % pixels of the image) of a file into dest
// with an overall alpha; for custom controls that pick frames themselves.
bool DrawImageSource(HDC hdc, CPaintManagerUI& manager, const std::wstring& file, const RECT& dest,
                     const RECT& source, BYTE alpha);

// Blends one piece of a decoded image; false when GDI refuses.
bool BlendImage(HDC hdc, const KitImage& image, const RECT& dest, const RECT& source, BYTE alpha);

void DrawTextRect(HDC hdc, CPaintManagerUI& manager, const RECT& rect, const std::wstring& text,
                  DWORD argb, int font, UINT style);

}  // namespace tarn::kit
