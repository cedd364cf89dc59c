// The three display scales the skin is drawn for.
#pragma once

namespace tarn {

// Any DPI onto 96, 144 or 192 (100 %, 150 %, 200 %), the scales the skin has
// images for: below 120 gives 96, 120 to 167 gives 144, 168 and above 192.
int SnapDpi(int dpi);

}  // namespace tarn
