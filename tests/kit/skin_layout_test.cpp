// The real layouts of the skin zip, laid out at the three scales.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

#include "kit/attribute_parse.h"
#include "kit/builder.h"
#include "kit/caption_area.h"
#include "kit/gdi_handles.h"
#include "kit/image_cache.h"
#include "kit/layout.h"
#include "kit/paint_manager.h"
#include "kit/render.h"
#include "kit/resource_zip.h"
#include "system/handles.h"

namespace tarn::kit {
namespace {

// Builds layouts from the skin archive and compares the outcome with literal numbers: rectangles,
// visibility, texts, caption areas and picked image files. SkinZip reads the archive once into a
// static string, and the kit is handed a pointer into those bytes. LayOut then builds one window
// into a fresh manager and runs the layout pass, after which ExpectRect looks controls up by name.
// Expected rectangles are written in 100 % pixels and go through Times first. An archive that
// cannot be opened gives an empty string, so tests that need it assert on that before anything
// else.
const std::string& SkinZip() {
    static const std::string bytes = [] {
        std::string data;
        if (FILE* file = _wfopen(TARN_TEST_SKIN_ZIP, L"rb")) {
            char buffer[65536];
            size_t got;
            // fread returns 0 both at the end of the file and on an error, so the loop ends either
            // way; a short last block is appended by its real count.
            while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
                data.append(buffer, got);
            std::fclose(file);
        }
        return data;
    }();
    return bytes;
}

// Pairs a window's manager with the client size its tree was laid out in, which is in scaled
// pixels and not the 100 % pixels of the layout file.
struct Laid {
    CPaintManagerUI manager;
    SIZE client{};
};

// Builds the named layout and lays it out at dpi. heightAt100 replaces the layout's own height, in
// 100 % pixels, and 0 keeps it: 640 x 400 at 144 dpi gives a client of 960 x 600. The result is
// never null, but its manager has no root when the build failed, so callers check GetRoot.
std::unique_ptr<Laid> LayOut(const wchar_t* file, int dpi, int heightAt100 = 0) {
    // Set before the build, because BuildLayout gets only a file name and has to find its bytes
    // through the kit's resources.
    CPaintManagerUI::SetResourceZip(SkinZip().data(), SkinZip().size());
    auto laid = std::make_unique<Laid>();
    laid->manager.AttachRoot(BuildLayout(file, laid->manager, nullptr));
    // Read after BuildLayout, which is given the manager and fills in the window's attributes from
    // the layout.
    SIZE size = laid->manager.Attributes().size;
    if (heightAt100) size.cy = heightAt100;
    laid->client = SIZE{ScaleLength(size.cx, dpi), ScaleLength(size.cy, dpi)};
    // A failed build skips the layout pass, so the caller's own assertion reports it instead of a
    // null dereference here.
    if (laid->manager.GetRoot()) {
        LayoutTree(*laid->manager.GetRoot(), RECT{0, 0, laid->client.cx, laid->client.cy}, dpi);
    }
    return laid;
}

// Scales each edge by itself, not the origin and the extent, so a width is the difference of two
// scaled edges. A top of 40 becomes 60 at 144 dpi and 80 at 192.
RECT Times(const RECT& r, int dpi) {
    return RECT{ScaleLength(r.left, dpi), ScaleLength(r.top, dpi), ScaleLength(r.right, dpi),
                ScaleLength(r.bottom, dpi)};
}

// Compares a control's position in scaled client pixels, edge by edge, so a failure names the edge
// that is off. The ASSERT on a missing control ends only this helper; the calling test goes on
// with its next check.
void ExpectRect(CPaintManagerUI& manager, const wchar_t* name, const RECT& expected) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(name)));
    CControlUI* control = manager.FindControl(name);
    ASSERT_NE(control, nullptr);
    const RECT& r = control->GetPos();
    EXPECT_EQ(r.left, expected.left);
    EXPECT_EQ(r.top, expected.top);
    EXPECT_EQ(r.right, expected.right);
    EXPECT_EQ(r.bottom, expected.bottom);
}

TEST(SkinLayout, MainWindowAtTheThreeScales) {
    ASSERT_FALSE(SkinZip().empty()) << "skin zip not found";
    for (int dpi : {96, 144, 192}) {
        SCOPED_TRACE(dpi);
        auto laid = LayOut(L"wnd_main_zh_CN.xml", dpi);
        ASSERT_NE(laid->manager.GetRoot(), nullptr);
        // Worked out here without ScaleLength, so an error in that function cannot hide on both
        // sides: 640 * 144 / 96 is 960.
        EXPECT_EQ(laid->client.cx, 640 * dpi / 96);
        EXPECT_EQ(laid->client.cy, 400 * dpi / 96);
        // The tab starts at 40; the button is 239,239 inside it.
        ExpectRect(laid->manager, L"tab_main_view", Times({0, 40, 640, 400}, dpi));
        // 40 + 239 gives the top of 279; the button is 162 x 38 at 100 %.
        ExpectRect(laid->manager, L"btn_start", Times({239, 279, 401, 317}, dpi));
        ExpectRect(laid->manager, L"btn_close", Times({601, 15, 623, 37}, dpi));
        ExpectRect(laid->manager, L"background_layout", Times({0, 0, 640, 400}, dpi));
        ExpectRect(laid->manager, L"check_agree", Times({23, 361, 75, 379}, dpi));
        // Nothing has run but the build and the layout pass, so the disabled state has to come
        // from there.
        EXPECT_FALSE(laid->manager.FindControl(L"btn_start")->IsEnabled());
    }
}

TEST(SkinLayout, OptionsPanelRowsWhenShown) {
    ASSERT_FALSE(SkinZip().empty());
    // 488 is the main window's 400 plus 88 for the options panel.
    auto laid = LayOut(L"wnd_main_zh_CN.xml", 96, 488);
    CControlUI* panel = laid->manager.FindControl(L"ver_userdefine");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->IsVisible());
    panel->SetVisible(true);
    // Laid out a second time because the first pass ran while the panel was hidden; the positions
    // below belong to the shown panel.
    LayoutTree(*laid->manager.GetRoot(), RECT{0, 0, 640, 488}, 96);
    ExpectRect(laid->manager, L"ver_userdefine", {0, 400, 640, 488});
    // The 88 pixels of the panel add up as 10 above, a row of 30, a gap of 8, a second row of 30
    // and 10 below: 410 to 440, then 448 to 478.
    ExpectRect(laid->manager, L"edit_installpath", {100, 410, 554, 440});
    ExpectRect(laid->manager, L"btn_browseinstpath", {560, 410, 616, 440});
    ExpectRect(laid->manager, L"edit_datapath", {100, 448, 554, 478});
}

TEST(SkinLayout, DialogSizes) {
    ASSERT_FALSE(SkinZip().empty());
    struct Case {
        const wchar_t* file;
        SIZE size;
    };
    const Case cases[] = {{L"messagebox_zh_CN.xml", {480, 178}},
                          {L"loadingbox.xml", {480, 140}},
                          {L"wnd_agreement_zh_CN.xml", {800, 480}},
                          {L"wnd_privacy_zh_CN.xml", {800, 480}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        auto laid = LayOut(c.file, 144);
        ASSERT_NE(laid->manager.GetRoot(), nullptr);
        // The size attribute stays in 100 % pixels although the tree was laid out at 144 dpi; the
        // scaled size is kept in client.
        EXPECT_EQ(laid->manager.Attributes().size.cx, c.size.cx);
        EXPECT_EQ(laid->manager.Attributes().size.cy, c.size.cy);
    }
    // The close button of the agreement window sits 18 from the right, 16 down.
    auto agreement = LayOut(L"wnd_agreement_zh_CN.xml", 96);
    ExpectRect(agreement->manager, L"btn_close", {762, 16, 782, 36});
    // The browser takes the full width and what is left under the top strip: 480 - 46 = 434
    // pixels.
    ExpectRect(agreement->manager, L"agreement_browser", {0, 46, 800, 480});
}

// Each page window carries its text in a hidden view over the browser's area,
// read whole from the skin.
TEST(SkinLayout, PageWindowsCarryTheirTextsHidden) {
    ASSERT_FALSE(SkinZip().empty());
    struct Case {
        const wchar_t* layout;
        const wchar_t* browser;
        const wchar_t* view;
        const wchar_t* file;
    };
    const Case cases[] = {
        {L"wnd_agreement_zh_CN.xml", L"agreement_browser", L"agreement_text",
         L"agreement_zh_CN.txt"},
        {L"wnd_privacy_zh_CN.xml", L"privacy_browser", L"privacy_text", L"privacy_zh_CN.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.layout)));
        auto laid = LayOut(c.layout, 144);
        CControlUI* view = laid->manager.FindControl(c.view);
        ASSERT_NE(view, nullptr);
        EXPECT_NE(view->GetInterface(L"TextView"), nullptr);
        EXPECT_FALSE(view->IsVisible());
        // Being siblings, the view and the browser are placed by the same parent.
        EXPECT_EQ(view->GetParent(), laid->manager.FindControl(c.browser)->GetParent());
        auto bytes = ReadZipEntry(SkinZip().data(), SkinZip().size(), c.file);
        // The lower bound keeps the comparison below from passing on an empty entry against an
        // empty view.
        ASSERT_TRUE(bytes && bytes->size() > 100);
        // The byte count is room enough: UTF-8 never decodes to more UTF-16 units than it has
        // bytes, three bytes giving one unit and four giving two.
        std::wstring file(bytes->size(), L'\0');
        // The conversion fills the buffer while the argument is worked out, and resize then cuts
        // the string to the units written.
        file.resize(static_cast<size_t>(
            MultiByteToWideChar(CP_UTF8, 0, bytes->data(), static_cast<int>(bytes->size()),
                                file.data(), static_cast<int>(file.size()))));
        // The whole file, read as UTF-8.
        EXPECT_EQ(view->GetText(), file);
    }
}

// Each window drags by its caption area: the main window and the two boxes
// by all of it, the page windows by the top 46 pixels, at every scale.
TEST(SkinLayout, CaptionAreasAtTheThreeScales) {
    ASSERT_FALSE(SkinZip().empty());
    struct Case {
        const wchar_t* file;
        SIZE size;
        int captionHeight;  // 0: the whole height
        // A point inside (x, y) and below (x, y) the caption area, 100 % pixels.
        POINT inside;
    };
    // The inside points lie near the far corner, so a caption area that is too small misses them.
    // For the page windows, y = 45 is the last row of a 46 pixel strip.
    const Case cases[] = {{L"wnd_main_zh_CN.xml", {640, 400}, 0, {630, 390}},
                          {L"messagebox_zh_CN.xml", {480, 178}, 0, {470, 170}},
                          {L"loadingbox.xml", {480, 140}, 0, {470, 130}},
                          {L"wnd_agreement_zh_CN.xml", {800, 480}, 46, {790, 45}},
                          {L"wnd_privacy_zh_CN.xml", {800, 480}, 46, {790, 45}}};
    for (int dpi : {96, 144, 192}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)) + " at " +
                         std::to_string(dpi));
            auto laid = LayOut(c.file, dpi);
            ASSERT_NE(laid->manager.GetRoot(), nullptr);
            RECT area = CaptionRect(laid->manager.Attributes().caption, laid->client, dpi);
            // Still in 100 % pixels; it is scaled where it is used.
            const int height = c.captionHeight ? c.captionHeight : c.size.cy;
            EXPECT_EQ(area.left, 0);
            EXPECT_EQ(area.top, 0);
            EXPECT_EQ(area.right, ScaleLength(c.size.cx, dpi));
            EXPECT_EQ(area.bottom, ScaleLength(height, dpi));
            POINT inside{ScaleLength(c.inside.x, dpi), ScaleLength(c.inside.y, dpi)};
            EXPECT_TRUE(PtInRect(&area, inside));
            // PtInRect leaves out the right and bottom edges, so the row at the scaled height is
            // the first one outside: at 96 dpi row 45 is in and row 46 is out.
            POINT below{inside.x, ScaleLength(height, dpi)};
            EXPECT_FALSE(PtInRect(&area, below));
        }
    }
}

// Calls CaptionRect on plain numbers, so it needs no skin. The caption is in 100 % pixels, the
// client in scaled ones, and a bottom of -1 reaches down to the client's bottom.
TEST(SkinLayout, CaptionRightIsADistanceFromTheRightEdge) {
    struct Case {
        RECT caption;
        SIZE client;
        int dpi;
        RECT expected;
    };
    // In the third case, at 144 dpi, left 10 becomes 15, top 5 becomes 7.5 and is cut to 7, right
    // 20 becomes 30 and is taken from 300 to give 270, and bottom 30 becomes 45.
    const Case cases[] = {
        {{0, 0, 0, -1}, {640, 400}, 96, {0, 0, 640, 400}},
        {{0, 0, 0, 46}, {1600, 960}, 192, {0, 0, 1600, 92}},
        {{10, 5, 20, 30}, {300, 150}, 144, {15, 7, 270, 45}},
        // Read as a right edge, "0,0,640,-1" would leave a caption of no width.
        {{0, 0, 640, -1}, {640, 400}, 96, {0, 0, 0, 400}},
    };
    for (const auto& c : cases) {
        RECT area = CaptionRect(c.caption, c.client, c.dpi);
        EXPECT_EQ(area.left, c.expected.left);
        EXPECT_EQ(area.top, c.expected.top);
        EXPECT_EQ(area.right, c.expected.right);
        EXPECT_EQ(area.bottom, c.expected.bottom);
    }
}

TEST(SkinLayout, ImagesPickTheScaledFileOrStretchThePlainOne) {
    ASSERT_FALSE(SkinZip().empty());
    // Declared first, so it is destroyed last and outlives the surface, the manager and the
    // Shutdown call at the end.
    ComScope com;
    ASSERT_TRUE(com.ok());
    CPaintManagerUI::SetResourceZip(SkinZip().data(), SkinZip().size());
    struct Case {
        const wchar_t* file;
        int percent;
        // The file name expected to be opened, or null where no image should come back.
        const wchar_t* read;
        int width;
        int height;
    };
    const Case cases[] = {
        {L"bg_main.png", 100, L"bg_main.png", 640, 400},
        {L"bg_main.png", 150, L"bg_main@150.png", 960, 600},
        {L"bg_main.png", 200, L"bg_main@200.png", 1280, 800},
        // No scaled shadow in the skin: the plain one is stretched.
        {L"Window_shadow.png", 150, L"Window_shadow.png", 624, 424},
        {L"scrollbar.bmp", 100, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)) + " " +
                     std::to_string(c.percent));
        const KitImage* image = LoadImageScaled(c.file, c.percent);
        if (!c.read) {
            EXPECT_EQ(image, nullptr);
            continue;
        }
        ASSERT_NE(image, nullptr);
        // The size alone could not tell a scaled file from a stretched plain one; the recorded
        // name does.
        EXPECT_EQ(image->file, c.read);
        EXPECT_EQ(image->surface.width(), c.width);
        EXPECT_EQ(image->surface.height(), c.height);
    }

    CPaintManagerUI manager;
    // 144 dpi is 150 %, which is why the name reported further down ends in @150.
    manager.SetDPI(144);
    PixelSurface canvas;
    ASSERT_TRUE(canvas.Create(200, 100));
    // The 90 x 34 source at 150 %: 135 x 51. The canvas is larger, so there are pixels outside the
    // cell to look at.
    const RECT cell{0, 0, 135, 51};
    std::wstring drawn;
    // A missing image draws nothing and leaves the canvas as it was.
    EXPECT_FALSE(DrawImageString(canvas.dc(), manager, cell, L"file='missing.png'", &drawn));
    // The closing quote is left out on purpose: a malformed string has to fail like a missing file
    // and report no name.
    EXPECT_FALSE(DrawImageString(canvas.dc(), manager, cell, L"file='btn_bg.png", &drawn));
    EXPECT_TRUE(drawn.empty());
    // ASSERT stops at the first changed pixel instead of reporting up to 20,000 of them.
    for (int i = 0; i < 200 * 100; ++i)
        ASSERT_EQ(canvas.pixels()[i], 0u);
    ASSERT_TRUE(DrawImageString(canvas.dc(), manager, cell,
                                L"file='btn_bg.png' source='0,0,90,34' corner='8,8,8,8'", &drawn));
    EXPECT_EQ(drawn, L"btn_bg@150.png");
    // The middle of the button is opaque; beyond the cell nothing was drawn.
    EXPECT_EQ(canvas.pixels()[25 * 200 + 67] >> 24, 0xFFu);
    // Pixels are indexed as row * 200 + column: row 25, column 150 lies right of the cell's edge
    // at 135, while column 67 above is its middle.
    EXPECT_EQ(canvas.pixels()[25 * 200 + 150], 0u);
    CPaintManagerUI::Shutdown();
}

}  // namespace
}  // namespace tarn::kit
