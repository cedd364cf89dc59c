// The stop request to the product's Windows service.
#pragma once

namespace tarn {

// The name the product's service is registered under.
inline constexpr wchar_t kProductServiceName[] = L"TarnToolsService";

// Sends the stop request to "TarnToolsService" without waiting for it to stop.
// 0 when the request was accepted or the service is not installed; -1 when
// the service manager or the service cannot be opened, or the service refuses
// (as an installed service that is not running does).
int StopProductService();

}  // namespace tarn
