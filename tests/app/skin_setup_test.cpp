/*
 * Tests SetUpSkin through the kit's process-wide resource zip: a layout is readable afterwards
 * only if the given module carries the skin. The fixture clears that zip before and after each
 * test, so their order does not matter.
 */
#include "app/skin_setup.h"

#include <gtest/gtest.h>

#include "kit/paint_manager.h"
#include "kit/resource_zip.h"

namespace tarn {
namespace {

// The kit's skin is the process's: each test starts from a kit without one.
class SkinSetup : public testing::Test {
protected:
    void SetUp() override { kit::CPaintManagerUI::SetResourceZip(nullptr, 0); }
    void TearDown() override { kit::CPaintManagerUI::SetResourceZip(nullptr, 0); }
};

TEST_F(SkinSetup, ReadsLayoutsFromTheProgramsOwnZipResource) {
    // Shows that the layout read after SetUpSkin comes from that call and not from an earlier
    // skin.
    ASSERT_FALSE(kit::ReadResourceFile(L"wnd_main_zh_CN.xml"));
    SetUpSkin(::GetModuleHandleW(nullptr));
    const auto layout = kit::ReadResourceFile(L"wnd_main_zh_CN.xml");
    ASSERT_TRUE(layout);
    EXPECT_NE(layout->find("tab_main_view"), std::string::npos);
    const auto fonts = kit::ReadResourceFile(L"font_zh_CN.xml");
    ASSERT_TRUE(fonts);
    EXPECT_NE(fonts->find("\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91"), std::string::npos)
        << "微软雅黑 in UTF-8";
    EXPECT_FALSE(kit::ReadResourceFile(L"res.xml")) << "the skin carries no resource index";
}

TEST_F(SkinSetup, AModuleWithoutTheSkinLeavesTheKitWithoutLayouts) {
    // Already loaded in a Windows process, so the handle needs no LoadLibrary or release.
    const HMODULE kernel = ::GetModuleHandleW(L"kernel32.dll");
    SetUpSkin(kernel);
    EXPECT_FALSE(kit::ReadResourceFile(L"wnd_main_zh_CN.xml"));
}

}  // namespace
}  // namespace tarn
