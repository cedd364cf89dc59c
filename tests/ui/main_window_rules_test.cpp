#include "ui/main_window_rules.h"

#include <gtest/gtest.h>

#include "app/installer_config.h"
#include "install/install_task.h"

namespace tarn {
namespace {

TEST(MainWindowRules, SizesTheWindowForThePanelAtEachScale) {
    struct Case {
        bool open;
        int dpi;
        LONG width;
        LONG height;
    };
    const Case cases[] = {
        {false, 96, 640, 400},  {true, 96, 640, 488},   {true, 144, 960, 732},
        {false, 144, 960, 600}, {true, 192, 1280, 976}, {false, 192, 1280, 800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dpi << (c.open ? " open" : " closed"));
        const SIZE size = MainWindowSize(c.open, c.dpi);
        EXPECT_EQ(size.cx, c.width);
        EXPECT_EQ(size.cy, c.height);
    }
}

TEST(MainWindowRules, AFailedInstallationNeverEndsWithZero) {
    struct Case {
        int result;
        int current;
        int exitCode;
    };
    const Case cases[] = {
        {kInstallSucceeded, 0, 0},
        {kInstallSucceeded, -107, -107},
        {kPayloadCopyFailed, 0, exit_codes::kPayloadCopyFailed},
        {kExtractionFailed, 0, exit_codes::kExtractionFailed},
        {-2, 0, exit_codes::kExtractionFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(ExitCodeAfterInstall(c.result, c.current), c.exitCode);
    }
    EXPECT_EQ(exit_codes::kPayloadCopyFailed, -104);
    EXPECT_EQ(exit_codes::kExtractionFailed, -105);
    EXPECT_EQ(exit_codes::kBadTargetFolder, -106);
}

}  // namespace
}  // namespace tarn
