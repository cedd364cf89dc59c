/*
 * Checks that WaitForUsageReport waits while a UsageReportInFlight object lives, and answers true
 * once none is left or false when its time runs out. The objects act on state shared by the whole
 * process, so a test must end its own before the next one starts.
 */
#include "report/report_in_flight.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace tarn {
namespace {

// Milliseconds that WaitForUsageReport(maxMs) took, and what it answered.
std::pair<ULONGLONG, bool> TimedWait(DWORD maxMs) {
    const ULONGLONG start = ::GetTickCount64();
    const bool idle = WaitForUsageReport(maxMs);
    return {::GetTickCount64() - start, idle};
}

TEST(ReportInFlight, NoReportReturnsAtOnce) {
    const auto [ms, idle] = TimedWait(5000);
    EXPECT_TRUE(idle);
    EXPECT_LT(ms, 100u);
}

TEST(ReportInFlight, AReportUnderWayHoldsTheWaitToItsBound) {
    UsageReportInFlight report;
    const auto [ms, idle] = TimedWait(300);
    EXPECT_FALSE(idle);
    // Below 300 to allow for the coarse steps of the tick count.
    EXPECT_GE(ms, 250u);
    EXPECT_LT(ms, 2000u);
}

TEST(ReportInFlight, ScopesNest) {
    auto outer = std::make_unique<UsageReportInFlight>();
    {
        UsageReportInFlight inner;
        EXPECT_FALSE(WaitForUsageReport(0));
    }
    // The inner scope's end must not clear the outer one; a plain on/off flag would fail here.
    EXPECT_FALSE(WaitForUsageReport(0));
    outer.reset();
    EXPECT_TRUE(WaitForUsageReport(0));
    // A later report makes the wait wait again.
    UsageReportInFlight again;
    EXPECT_FALSE(WaitForUsageReport(0));
}

TEST(ReportInFlight, TheWaitEndsWhenTheReportDoes) {
    auto report = std::make_unique<UsageReportInFlight>();
    // The report moves into the thread, so it ends on another thread than the waiting one. The
    // lambda is mutable because reset() changes its captured pointer.
    std::thread worker([held = std::move(report)]() mutable {
        ::Sleep(200);
        held.reset();
    });
    const auto [ms, idle] = TimedWait(5000);
    worker.join();
    EXPECT_TRUE(idle);
    EXPECT_GE(ms, 150u);
    EXPECT_LT(ms, 3000u);
}

}  // namespace
}  // namespace tarn
