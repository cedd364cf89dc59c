// The licence-agreement and privacy-policy windows, each showing a web page.
#pragma once

#include <windows.h>

namespace tarn {

// Modal over owner until closed; the window deletes itself afterwards.
void ShowAgreementWindow(HWND owner);
void ShowPrivacyWindow(HWND owner);

}  // namespace tarn
