// Hands the skin carried inside the installer to the window kit.
#pragma once

#include <windows.h>

namespace tarn {

// Points the kit at the "ZIPRES" 102 zip inside `module`, read in place from
// the loaded image. A missing or empty resource leaves the kit without a
// skin; the windows then find no layout.
void SetUpSkin(HINSTANCE module);

}  // namespace tarn
