/*
 * Two ascending thresholds choose the scale; 120 already gives 144.
 */
#include "ui/snap_dpi.h"

namespace tarn {

int SnapDpi(int dpi) {
    if (dpi < 120) return 96;
    if (dpi < 168) return 144;
    return 192;
}

}  // namespace tarn
