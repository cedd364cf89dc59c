// The one process-wide record of product constants, chosen folders and run
// flags, and the process outcome code.
#pragma once

#include <cstdint>
#include <string>

#include "app/build_settings.h"

namespace tarn {

struct InstallerConfig {
    std::wstring productDirName = L"TarnTools9";
    std::wstring productRegKey = L"TarnTools9";
    std::wstring version = L"9.21.010";
    std::wstring versionLabel = L"V9.21.010";
    std::wstring displayName = L"\u9e70\u96bc\u52a9\u7406";
    std::wstring publisher = L"\u9e70\u96bc\u8f6f\u4ef6\u6709\u9650\u516c\u53f8";
    std::wstring websiteUrl = kWebsiteUrl;
    std::wstring mainExeName = L"TarnTools.exe";
    std::wstring launcherExeName = L"TarnLauncher.exe";
    std::wstring installDir;
    std::wstring userDataDir;
    bool isX86Package = kBuildIsX86Package;
    bool silent = false;
    bool noUninstall = false;
    std::wstring sourceCode = L"700011";
    std::wstring userDataStagingDir;
    std::wstring payloadTempName = L"resource.7z";
    std::wstring settingsFileName = L"setting.cfg";
    std::wstring userDataHandoffName = L"temp_userdata.txt";
    std::wstring updaterExeName = L"updater.exe";
    std::wstring uninstallerExeName = L"Uninstall.exe";
    std::wstring gen7RegKey = L"TarnTools7";
    std::wstring gen8x86RegKey = L"TarnTools8\\x86";
    std::wstring gen8x64RegKey = L"TarnTools8\\x64";
    std::wstring machineIdRegKey = L"TarnTool";
    std::wstring airPlayName = L"TarnAirPlay";

    // This package carries the 64-bit product.
    static constexpr bool kBuildIsX86Package = false;
};

// The one instance, alive from static construction to process end.
InstallerConfig& Config();

// Process outcome codes, returned by the entry point.
namespace exit_codes {
constexpr std::int32_t kDefault = 0;
constexpr std::int32_t kAlreadyInstalled = -101;
constexpr std::int32_t kAnotherInstance = -102;
constexpr std::int32_t kLowDiskSpace = -103;
// The worker failed: its payload copy could not be written, or extraction failed.
constexpr std::int32_t kPayloadCopyFailed = -104;
constexpr std::int32_t kExtractionFailed = -105;
// A silent run whose target folder text is unusable or cannot be created.
constexpr std::int32_t kBadTargetFolder = -106;
constexpr std::int32_t kNotPossible = -107;
// The worker failed to write the uninstall manifest or the registration.
constexpr std::int32_t kRegistrationFailed = -108;
// The installation was cancelled (window closed, end of the session).
constexpr std::int32_t kCancelled = -109;
}  // namespace exit_codes

// Written on the main thread only; the last store wins.
extern std::int32_t exitCode;

// "TarnTools9" followed by "_x86" or "_x64" after the package's architecture.
std::wstring SuffixedProductRegKey(const std::wstring& baseKey, bool isX86Package);

}  // namespace tarn
