/*
 * Pins SnapDpi to 96, 144 and 192: the midpoints 120 and 168 already go up, 0 and 72 give 96, and
 * 480 still gives 192.
 */
#include "ui/snap_dpi.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(SnapDpi, MapsEveryDpiOntoTheThreeSkinScales) {
    struct Case {
        int dpi;
        int snapped;
    };
    const Case cases[] = {
        {0, 96},    {72, 96},   {95, 96},   {96, 96},   {119, 96},  {120, 144},
        {144, 144}, {167, 144}, {168, 192}, {192, 192}, {240, 192}, {480, 192},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dpi);
        EXPECT_EQ(SnapDpi(c.dpi), c.snapped);
    }
}

}  // namespace
}  // namespace tarn
