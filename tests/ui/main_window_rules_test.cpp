/*
 * Checks the main window's decisions as plain functions, without creating a window: its size, what
 * a close request does, what happens when the installation ends, and the exit code. They share the
 * installation's result code and the flags for a silent run and a requested cancellation. Exit
 * codes are worked out in two ways, depending on whether the window was still there to receive the
 * result.
 */
#include "ui/main_window_rules.h"

#include <gtest/gtest.h>

#include <optional>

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
    // Sizes scale with dpi / 96 from 640 by 400, and the open panel adds 88 to the height only. At
    // 144 the open window is 640 * 1.5 = 960 wide and 488 * 1.5 = 732 high.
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
    // Success keeps an exit code that was already set, as with -107, while a failure or
    // cancellation replaces it. A result with no name of its own, here -2, counts as a failed
    // extraction, and a manifest failure shares the code for registration.
    const Case cases[] = {
        {kInstallSucceeded, 0, 0},
        {kInstallSucceeded, -107, -107},
        {kPayloadCopyFailed, 0, exit_codes::kPayloadCopyFailed},
        {kExtractionFailed, 0, exit_codes::kExtractionFailed},
        {-2, 0, exit_codes::kExtractionFailed},
        {kManifestFailed, 0, exit_codes::kRegistrationFailed},
        {kRegistrationFailed, 0, exit_codes::kRegistrationFailed},
        {kInstallCancelled, 0, exit_codes::kCancelled},
        {kInstallCancelled, -107, exit_codes::kCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(ExitCodeAfterInstall(c.result, c.current), c.exitCode);
    }
    // The table compares against the constants themselves and would still pass if they were
    // renumbered, so their values are fixed here. The code for a bad target folder appears in no
    // row above.
    EXPECT_EQ(exit_codes::kPayloadCopyFailed, -104);
    EXPECT_EQ(exit_codes::kExtractionFailed, -105);
    EXPECT_EQ(exit_codes::kBadTargetFolder, -106);
    EXPECT_EQ(exit_codes::kRegistrationFailed, -108);
    EXPECT_EQ(exit_codes::kCancelled, -109);
}

TEST(MainWindowRules, OnlyTheRunningInstallationKeepsTheWindowOnAClose) {
    struct Case {
        bool installing;
        bool silent;
        bool cancelRequested;
        bool asking;
        CloseAction action;
    };
    // The checks have an order. Without a running installation the other flags do not matter;
    // after that, a pending question or cancellation outranks the silent flag, so the last row is
    // ignored and not cancelled again.
    const Case cases[] = {
        // Before the installation and after it the window closes at once.
        {false, false, false, false, CloseAction::Close},
        {false, true, false, false, CloseAction::Close},
        {false, false, true, false, CloseAction::Close},
        {false, false, false, true, CloseAction::Close},
        {true, false, false, false, CloseAction::Ask},
        {true, true, false, false, CloseAction::Cancel},
        // One question at a time, and a cancellation under way waits for
        // the worker's end.
        {true, false, false, true, CloseAction::Ignore},
        {true, false, true, false, CloseAction::Ignore},
        {true, true, true, false, CloseAction::Ignore},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.installing << c.silent << c.cancelRequested << c.asking);
        EXPECT_EQ(DecideClose(c.installing, c.silent, c.cancelRequested, c.asking), c.action);
    }
}

TEST(MainWindowRules, ACancellationShowsNoErrorAndLeavesNoPageWaiting) {
    struct Case {
        int result;
        bool silent;
        bool cancelRequested;
        FinishPlan plan;  // finished page, desktop shortcut, error box, close
    };
    // The finished page depends on success alone, and the shortcut on success in a silent run. The
    // error box needs a real failure, a visible run and no requested cancellation. The window
    // stays open in one case only: a visible success that nobody tried to cancel, where the user
    // closes the finished page.
    const Case cases[] = {
        {kInstallSucceeded, false, false, {true, false, false, false}},
        {kInstallSucceeded, true, false, {true, true, false, true}},
        // Cancelled too late: installed, and the window goes as asked.
        {kInstallSucceeded, false, true, {true, false, false, true}},
        {kInstallSucceeded, true, true, {true, true, false, true}},
        {kExtractionFailed, false, false, {false, false, true, true}},
        {kRegistrationFailed, false, false, {false, false, true, true}},
        {kExtractionFailed, true, false, {false, false, false, true}},
        {kExtractionFailed, false, true, {false, false, false, true}},
        {kInstallCancelled, false, true, {false, false, false, true}},
        {kInstallCancelled, true, true, {false, false, false, true}},
        {kInstallCancelled, false, false, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.result << " silent " << c.silent << " cancel " << c.cancelRequested);
        // A result of kInstallCancelled suppresses the error box by itself, even if no
        // cancellation was requested, as the last row shows.
        const FinishPlan plan = PlanFinish(c.result, c.silent, c.cancelRequested);
        EXPECT_EQ(plan.finishedPage, c.plan.finishedPage);
        EXPECT_EQ(plan.desktopShortcut, c.plan.desktopShortcut);
        EXPECT_EQ(plan.errorBox, c.plan.errorBox);
        EXPECT_EQ(plan.close, c.plan.close);
    }
}

TEST(MainWindowRules, ARunWithoutItsWindowEndsWithZeroOnlyWhenItInstalled) {
    struct Case {
        bool started;
        // Empty when no result was received, which is different from any result code, success
        // included.
        std::optional<int> result;
        int current;
        int exitCode;
    };
    // With a result, the code is chosen as after a normal installation. Without one, a code that
    // is already set is kept, and a current value of 0 becomes kNotPossible, so that a run whose
    // outcome is unknown cannot pass for a success.
    const Case cases[] = {
        {true, kInstallSucceeded, 0, 0},
        {true, kExtractionFailed, 0, exit_codes::kExtractionFailed},
        {true, kInstallCancelled, 0, exit_codes::kCancelled},
        // The completion went to the window that was no longer there.
        {true, std::nullopt, 0, exit_codes::kNotPossible},
        {false, std::nullopt, 0, exit_codes::kNotPossible},
        // The initialisation had already decided: a silent run over a
        // registered installation, a silent run with too little room.
        {false, std::nullopt, exit_codes::kAlreadyInstalled, exit_codes::kAlreadyInstalled},
        {false, std::nullopt, exit_codes::kLowDiskSpace, exit_codes::kLowDiskSpace},
    };
    for (const Case& c : cases) {
        // The 99 only marks an absent result in the failure message; it is not passed to the
        // function.
        SCOPED_TRACE(testing::Message()
                     << c.started << " " << c.result.value_or(99) << " " << c.current);
        EXPECT_EQ(ExitCodeWithoutWindow(c.started, c.result, c.current), c.exitCode);
    }
}

}  // namespace
}  // namespace tarn
