/*
 * Checks the animated label control: the names it answers to, the attributes it takes, and that it
 * leaves out the background image an ordinary label paints. The first two tests need only the
 * control. The painting test needs a paint manager, an image on disk and a memory surface, and it
 * runs a plain label through the same steps for comparison.
 */
#include "ui/ani_label.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "kit/paint_manager.h"
#include "support/scratch.h"
#include "system/handles.h"

namespace tarn {
namespace {

TEST(AniLabel, AnswersToItsName) {
    CAniLabelUI label;
    EXPECT_STREQ(label.GetClass(), L"AnimationLabelUI");
    EXPECT_EQ(label.GetInterface(L"AnimationLabelUI"), &label);
    // The control still answers to the name of its base, so code that asks for a label keeps
    // working with it.
    EXPECT_EQ(label.GetInterface(L"Label"), &label);
    // AniLabel is the name the main window's factory takes to create this control; it is not an
    // interface name.
    EXPECT_EQ(label.GetInterface(L"AniLabel"), nullptr);
    EXPECT_EQ(label.GetInterface(L"RingLoading"), nullptr);
}

TEST(AniLabel, TakesItsAttributesByExactName) {
    struct Case {
        const wchar_t* name;
        const wchar_t* value;
        const wchar_t* image;
        int width;
        int height;
    };
    // The rows fix three rules: names are case-sensitive, a number is read up to the first
    // character that is not a digit (48px gives 48), and a value with no leading digits gives 0.
    const Case cases[] = {
        {L"aniimage", L"spin.png", L"spin.png", 0, 0},
        {L"aniimgwidth", L"48", L"", 48, 0},
        {L"aniimgheight", L"36", L"", 0, 36},
        {L"aniimgwidth", L"48px", L"", 48, 0},
        {L"aniimgheight", L"x", L"", 0, 0},
        {L"AniImage", L"spin.png", L"", 0, 0},
        {L"ANIIMGWIDTH", L"48", L"", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << "=" << c.value);
        // A new label for every row keeps values from earlier rows out, so the two attributes not
        // set must show their defaults.
        CAniLabelUI label;
        label.SetAttribute(c.name, c.value);
        EXPECT_EQ(label.image(), c.image);
        EXPECT_EQ(label.imageWidth(), c.width);
        EXPECT_EQ(label.imageHeight(), c.height);
    }
    CAniLabelUI label;
    // Attributes that are not its own still reach the base label.
    label.SetAttribute(L"text", L"label text");
    EXPECT_EQ(label.GetText(), L"label text");
}

// A 2 x 2 24-bit bitmap (rows padded to 8 bytes), which the kit's image
// decoder reads like a PNG.
void WriteBitmap(const std::wstring& path) {
    unsigned char file[70] = {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0,  54, 0, 0, 0, 40, 0,  0, 0, 2,
                              0,   0,   0,  2, 0, 0, 0, 1, 0, 24, 0,  0, 0, 0, 0,  16, 0, 0, 0};
    // The pixel bytes run from 54 to 69, two rows of 8 bytes.
    for (int i = 54; i < 70; ++i)
        file[i] = 0x80;
    FILE* out = _wfopen(path.c_str(), L"wb");
    // A failure here leaves only this helper, not the test that called it; the image check after
    // the call is what stops that test.
    ASSERT_NE(out, nullptr);
    std::fwrite(file, 1, sizeof(file), out);
    std::fclose(out);
}

TEST(AniLabel, DrawsNoBackgroundImage) {
    ComScope com;
    testing_support::ScratchFolder folder;
    WriteBitmap(folder / L"tarn_ani_background.bmp");
    // The resource path is static and shared by the whole process, which is why it is reset at the
    // end of the test.
    kit::CPaintManagerUI::SetResourcePath(folder.path());
    kit::CPaintManagerUI manager;
    ASSERT_NE(manager.GetImage(L"tarn_ani_background.bmp"), nullptr);

    HDC screen = ::CreateCompatibleDC(nullptr);
    ASSERT_NE(screen, nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 20;
    // A negative height makes the bitmap top-down, with its first row at the top.
    info.bmiHeader.biHeight = -20;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP surface = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(surface, nullptr);
    // The previous bitmap is kept because a bitmap must be selected out of its device context
    // before it can be deleted.
    HGDIOBJ old = ::SelectObject(screen, surface);
    const RECT area = {0, 0, 20, 20};

    // The same background on a plain label draws, so the image is there.
    kit::CLabelUI plain;
    CAniLabelUI animated;
    for (kit::CLabelUI* label :
         {static_cast<kit::CLabelUI*>(&plain), static_cast<kit::CLabelUI*>(&animated)}) {
        label->SetManager(&manager, nullptr);
        label->SetBkImage(L"tarn_ani_background.bmp");
        label->SetPos(area);
        label->DoPaint(screen, area);
    }
    // The comparison uses the file name recorded by the control; the pixels in the surface are not
    // examined.
    EXPECT_EQ(plain.GetLastBkImageFile(), L"tarn_ani_background.bmp");
    EXPECT_EQ(animated.GetLastBkImageFile(), L"");

    ::SelectObject(screen, old);
    ::DeleteObject(surface);
    ::DeleteDC(screen);
    // Both labels are detached from the manager before the kit is shut down.
    plain.SetManager(nullptr, nullptr);
    animated.SetManager(nullptr, nullptr);
    kit::CPaintManagerUI::Shutdown();
    kit::CPaintManagerUI::SetResourcePath(L"");
}

}  // namespace
}  // namespace tarn
