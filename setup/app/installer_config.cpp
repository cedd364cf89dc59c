/*
 * Defines the process-wide exit code and the settings record, the latter built on the first
 * Config() call.
 */
#include "app/installer_config.h"

namespace tarn {

std::int32_t exitCode = exit_codes::kDefault;

InstallerConfig& Config() {
    static InstallerConfig config;
    return config;
}

std::wstring SuffixedProductRegKey(const std::wstring& baseKey, bool isX86Package) {
    return baseKey + (isX86Package ? L"_x86" : L"_x64");
}

}  // namespace tarn
