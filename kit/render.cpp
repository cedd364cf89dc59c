/*
 * Paints colours, skin images and text into a device context. DrawImageString parses an attribute
 * string, gets the bitmap from the manager, cuts it into nine-grid pieces and hands each to
 * BlendImage; DrawImageSource goes to BlendImage directly with one rectangle. Two scales meet
 * here: positions on screen follow the manager's scale, while rectangles inside a bitmap follow
 * that bitmap's own percent. FillColor uses a plain brush where it can and otherwise blends a
 * temporary surface filled by FillRoundedPixels.
 */
#include "kit/render.h"

#include <algorithm>
#include <cmath>

#include "kit/attribute_parse.h"
#include "kit/gdi_handles.h"
#include "kit/image_attributes.h"
#include "kit/image_cache.h"
#include "kit/paint_manager.h"

namespace tarn::kit {
namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Whether the two borders fit the length; a nine-grid cannot show wider ones.
bool FitBorders(LONG first, LONG second, int length) {
    return first >= 0 && second >= 0 && first + second <= length;
}

// Each edge is scaled on its own and truncated, so rectangles that share an edge still share it
// afterwards. At 150 percent, edges 5 and 11 become 7 and 16.
RECT ScaleRect(const RECT& r, int percent) {
    return RECT{r.left * percent / 100, r.top * percent / 100, r.right * percent / 100,
                r.bottom * percent / 100};
}

// Coverage (0..16) of a pixel by the rounded rectangle, sampled 4 x 4.
int Coverage(int x, int y, int width, int height, double rx, double ry) {
    int inside = 0;
    for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
            double px = x + (sx + 0.5) / 4.0;
            double py = y + (sy + 0.5) / 4.0;
            double cx = px < rx ? rx : (px > width - rx ? width - rx : px);
            double cy = py < ry ? ry : (py > height - ry ? height - ry : py);
            double dx = (px - cx) / rx;
            double dy = (py - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) ++inside;
        }
    }
    return inside;
}

}  // namespace

std::vector<ImagePiece> NineGridPieces(const RECT& dest, const RECT& source,
                                       const RECT& sourceCorner, const RECT& destCorner) {
    RECT sc = sourceCorner, dc = destCorner;
    // Borders only make sense on both sides or on neither.
    if (!FitBorders(sc.left, sc.right, Width(source)) ||
        !FitBorders(dc.left, dc.right, Width(dest))) {
        // Source and destination borders are dropped together, so that the cuts in both still
        // match. With destination width 10 and borders 6 and 6, the outer columns become empty and
        // the middle column stretches the whole source width; the rows keep their own borders.
        sc.left = sc.right = dc.left = dc.right = 0;
    }
    if (!FitBorders(sc.top, sc.bottom, Height(source)) ||
        !FitBorders(dc.top, dc.bottom, Height(dest))) {
        sc.top = sc.bottom = dc.top = dc.bottom = 0;
    }
    // Four cut positions per axis bound three columns and three rows; piece (row, col) lies
    // between cuts col and col + 1, and row and row + 1.
    const LONG dx[4] = {dest.left, dest.left + dc.left, dest.right - dc.right, dest.right};
    const LONG dy[4] = {dest.top, dest.top + dc.top, dest.bottom - dc.bottom, dest.bottom};
    const LONG sx[4] = {source.left, source.left + sc.left, source.right - sc.right, source.right};
    const LONG sy[4] = {source.top, source.top + sc.top, source.bottom - sc.bottom, source.bottom};
    std::vector<ImagePiece> pieces;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            ImagePiece piece{{dx[col], dy[row], dx[col + 1], dy[row + 1]},
                             {sx[col], sy[row], sx[col + 1], sy[row + 1]}};
            if (Width(piece.dest) <= 0 || Height(piece.dest) <= 0) continue;
            if (Width(piece.source) <= 0 || Height(piece.source) <= 0) continue;
            pieces.push_back(piece);
        }
    }
    return pieces;
}

void FillRoundedPixels(DWORD* pixels, int width, int height, SIZE round, DWORD argb) {
    const DWORD a = argb >> 24;
    // AC_SRC_ALPHA blending expects colour channels already multiplied by alpha. For 0x80FF0000,
    // coverage 16 gives 0x80800000 and coverage 8 gives 0x40400000.
    auto premultiplied = [&](int coverage) {
        DWORD alpha = a * static_cast<DWORD>(coverage) / 16;
        DWORD r = ((argb >> 16) & 0xFF) * alpha / 255;
        DWORD g = ((argb >> 8) & 0xFF) * alpha / 255;
        DWORD b = (argb & 0xFF) * alpha / 255;
        return (alpha << 24) | (r << 16) | (g << 8) | b;
    };
    // The ellipse size is halved into radii, which are capped at half the rectangle so that
    // opposite corners cannot overlap. If either radius is zero, all corners stay square.
    double rx = std::min(round.cx / 2.0, width / 2.0);
    double ry = std::min(round.cy / 2.0, height / 2.0);
    const DWORD full = premultiplied(16);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bool corner =
                rx > 0 && ry > 0 && (x < rx || x >= width - rx) && (y < ry || y >= height - ry);
            pixels[y * width + x] =
                corner ? premultiplied(Coverage(x, y, width, height, rx, ry)) : full;
        }
    }
}

void FillColor(HDC hdc, const RECT& rect, DWORD argb, SIZE round) {
    int width = Width(rect), height = Height(rect);
    if (width <= 0 || height <= 0 || (argb >> 24) == 0) return;
    // An opaque, square fill needs no blending, so it skips the temporary surface.
    if ((argb >> 24) == 0xFF && round.cx <= 0 && round.cy <= 0) {
        UniqueBrush brush(
            CreateSolidBrush(RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)));
        ::FillRect(hdc, &rect, brush.get());
        return;
    }
    PixelSurface surface;
    if (!surface.Create(width, height)) return;
    FillRoundedPixels(surface.pixels(), width, height, round, argb);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    GdiAlphaBlend(hdc, rect.left, rect.top, width, height, surface.dc(), 0, 0, width, height,
                  blend);
}

bool BlendImage(HDC hdc, const KitImage& image, const RECT& dest, const RECT& source, BYTE alpha) {
    RECT bounds{0, 0, image.surface.width(), image.surface.height()};
    RECT src;
    // The source must be non-empty and lie wholly inside the bitmap, because GdiAlphaBlend fails
    // on a source rectangle that reaches outside it. It is rejected here rather than trimmed,
    // which would change the stretch.
    if (!IntersectRect(&src, &source, &bounds) || !EqualRect(&src, &source)) return false;
    if (Width(dest) <= 0 || Height(dest) <= 0 || alpha == 0) return false;
    // The constant alpha is applied on top of each pixel's own alpha, so a faded image keeps its
    // transparent areas.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, alpha, AC_SRC_ALPHA};
    return GdiAlphaBlend(hdc, dest.left, dest.top, Width(dest), Height(dest), image.surface.dc(),
                         src.left, src.top, Width(src), Height(src), blend) != FALSE;
}

bool DrawImageString(HDC hdc, CPaintManagerUI& manager, const RECT& control,
                     const std::wstring& image, std::wstring* drawnFile) {
    std::optional<ImageAttributes> attrs = ParseImageAttributes(image);
    if (!attrs) return false;
    const KitImage* bitmap = manager.GetImage(attrs->file);
    if (!bitmap) return false;
    RECT dest = control;
    if (attrs->dest) {
        // All four edges, right and bottom included, are offsets from the control's top left
        // corner.
        dest = RECT{control.left + manager.Scale(attrs->dest->left),
                    control.top + manager.Scale(attrs->dest->top),
                    control.left + manager.Scale(attrs->dest->right),
                    control.top + manager.Scale(attrs->dest->bottom)};
    }
    RECT source{0, 0, bitmap->surface.width(), bitmap->surface.height()};
    if (attrs->source) {
        source = ScaleRect(*attrs->source, bitmap->percent);
        RECT bounds = source;
        RECT whole{0, 0, bitmap->surface.width(), bitmap->surface.height()};
        // Trimming to the bitmap matters because BlendImage refuses a piece that sticks out even
        // by one pixel. With no overlap the source becomes empty, no pieces result and the
        // function returns false.
        IntersectRect(&source, &bounds, &whole);
    }
    // The same corner is measured once in bitmap pixels and once in screen pixels. With a 100
    // percent bitmap and a manager that scales 10 to 15, a 10 pixel border is stretched over 15.
    RECT sourceCorner = ScaleRect(attrs->corner, bitmap->percent);
    RECT destCorner{manager.Scale(attrs->corner.left), manager.Scale(attrs->corner.top),
                    manager.Scale(attrs->corner.right), manager.Scale(attrs->corner.bottom)};
    bool drew = false;
    for (const ImagePiece& piece : NineGridPieces(dest, source, sourceCorner, destCorner)) {
        // BlendImage stands before the || so that it still runs after an earlier piece has
        // succeeded; swapping the operands would stop drawing after the first one.
        drew = BlendImage(hdc, *bitmap, piece.dest, piece.source, attrs->fade) || drew;
    }
    if (drew && drawnFile) *drawnFile = bitmap->file;
    return drew;
}

bool DrawImageSource(HDC hdc, CPaintManagerUI& manager, const std::wstring& file, const RECT& dest,
                     const RECT& source, BYTE alpha) {
    const KitImage* bitmap = manager.GetImage(file);
    if (!bitmap) return false;
    // Unlike in DrawImageString, the source is not trimmed, so a frame that reaches outside the
    // bitmap draws nothing and returns false.
    return BlendImage(hdc, *bitmap, dest, ScaleRect(source, bitmap->percent), alpha);
}

void DrawTextRect(HDC hdc, CPaintManagerUI& manager, const RECT& rect, const std::wstring& text,
                  DWORD argb, int font, UINT style) {
    if (text.empty() || Width(rect) <= 0 || Height(rect) <= 0) return;
    SelectScope selected(hdc, manager.GetFont(font));
    SetBkMode(hdc, TRANSPARENT);
    // Text colour has no alpha here; the top byte of argb is ignored.
    SetTextColor(hdc, RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF));
    RECT area = rect;
    UINT flags = style | DT_NOPREFIX;
    // DT_VCENTER only works for single lines: centre wrapped text by measuring.
    if ((flags & DT_WORDBREAK) && (flags & DT_VCENTER)) {
        RECT measured = area;
        // DT_CALCRECT draws nothing and sets the measured rectangle to the height the wrapped text
        // needs. Text 20 high in an area of 60 moves down by 20; text taller than the area keeps
        // its top, so its first lines stay visible.
        DrawTextW(hdc, text.c_str(), -1, &measured, flags | DT_CALCRECT);
        int offset = (Height(area) - Height(measured)) / 2;
        if (offset > 0) area.top += offset;
    }
    DrawTextW(hdc, text.c_str(), -1, &area, flags);
}

}  // namespace tarn::kit
