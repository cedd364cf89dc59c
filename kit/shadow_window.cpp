/*
 * Keeps a click-through layered popup lined up behind another window. Create only makes the popup,
 * hidden and without size; Follow then shows, draws and places it, and has to be called whenever
 * the window moves, resizes, shows or hides. The last drawn extent is kept in drawn_, so a plain
 * move repositions the popup without rendering it again, and Redraw clears that extent to force a
 * new picture.
 */
#include "kit/shadow_window.h"

#include "kit/gdi_handles.h"
#include "kit/image_attributes.h"
#include "kit/image_cache.h"
#include "kit/paint_manager.h"
#include "kit/render.h"

namespace tarn::kit {
namespace {

const wchar_t kShadowClass[] = L"TarnKitShadow";

void RegisterShadowClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = CPaintManagerUI::GetInstance();
    wc.lpszClassName = kShadowClass;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The flag is set only on success, so a failed registration is tried again by the next Create.
    registered = RegisterClassExW(&wc) != 0;
}

}  // namespace

ShadowWindow::~ShadowWindow() {
    Destroy();
}

void ShadowWindow::Create(HWND window, CPaintManagerUI& manager) {
    Destroy();
    if (manager.Attributes().shadowImage.empty() || manager.Attributes().shadowSize <= 0) return;
    RegisterShadowClass();
    window_ = window;
    manager_ = &manager;
    // The popup gets the window's owner as its own owner, not the window itself: Windows keeps an
    // owned window above its owner, so a shadow owned by the window could not lie beneath it.
    shadow_ =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW,
                        kShadowClass, L"", WS_POPUP, 0, 0, 0, 0, GetWindow(window, GW_OWNER),
                        nullptr, CPaintManagerUI::GetInstance(), nullptr);
}

void ShadowWindow::Destroy() {
    // The system destroys owned windows along with their owner, so the popup may already be gone.
    if (shadow_ && IsWindow(shadow_)) DestroyWindow(shadow_);
    shadow_ = nullptr;
    drawn_ = SIZE{};
}

void ShadowWindow::Redraw() {
    drawn_ = SIZE{};
    Follow();
}

void ShadowWindow::Follow() {
    if (!shadow_ || !IsWindow(window_)) return;
    bool shown = IsWindowVisible(window_) && !IsIconic(window_);
    if (!shown) {
        ShowWindow(shadow_, SW_HIDE);
        return;
    }
    RECT rect;
    GetWindowRect(window_, &rect);
    int size = manager_->Scale(manager_->Attributes().shadowSize);
    // The shadow sticks out by size on each side: a 400 by 300 window with size 10 needs 420 by
    // 320, placed 10 pixels up and left.
    SIZE extent{rect.right - rect.left + 2 * size, rect.bottom - rect.top + 2 * size};
    POINT at{rect.left - size, rect.top - size};
    if (extent.cx != drawn_.cx || extent.cy != drawn_.cy) {
        PixelSurface surface;
        if (!surface.Create(extent.cx, extent.cy)) return;
        const KitImage* image = manager_->GetImage(manager_->Attributes().shadowImage);
        if (image) {
            const RECT& corner = manager_->Attributes().shadowCorner;
            // Corners are given at 100 percent. A corner of 12 cuts 18 pixels from an image drawn
            // at 150 percent, while the destination corner follows the manager's scale instead.
            RECT sourceCorner{corner.left * image->percent / 100, corner.top * image->percent / 100,
                              corner.right * image->percent / 100,
                              corner.bottom * image->percent / 100};
            RECT destCorner{manager_->Scale(corner.left), manager_->Scale(corner.top),
                            manager_->Scale(corner.right), manager_->Scale(corner.bottom)};
            RECT whole{0, 0, image->surface.width(), image->surface.height()};
            RECT dest{0, 0, extent.cx, extent.cy};
            for (const ImagePiece& piece : NineGridPieces(dest, whole, sourceCorner, destCorner)) {
                BlendImage(surface.dc(), *image, piece.dest, piece.source, 255);
            }
        }
        POINT origin{0, 0};
        BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        HDC screen = GetDC(nullptr);
        // This call sets position, size and pixels together, which is why the SetWindowPos below
        // passes SWP_NOSIZE.
        UpdateLayeredWindow(shadow_, screen, &at, &extent, surface.dc(), &origin, 0, &blend,
                            ULW_ALPHA);
        ReleaseDC(nullptr, screen);
        drawn_ = extent;
    }
    // Just below the window, whatever else moves.
    SetWindowPos(shadow_, window_, at.x, at.y, extent.cx, extent.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE);
}

}  // namespace tarn::kit
