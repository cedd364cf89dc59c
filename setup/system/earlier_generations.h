// Earlier product generations (7.0, and 8.0 in 32 and 64 bits): finding
// them in the registry and removing one completely.
#pragma once

#include <map>
#include <string>

#include "install/registry.h"

namespace tarn {

// The names one generation uses.
struct GenerationRow {
    const wchar_t* key;             // "V7", "V8x86", "V8x64"
    std::wstring appKey;            // per-user key read for detection and deleted
    const wchar_t* shortcutBase;    // base name of its links
    const wchar_t* menuFolder;      // its program-menu folder, or null
    const wchar_t* uninstallEntry;  // its uninstall entry name
};

// Key to the folder the generation registered ("AppPath" as stored).
using GenerationMap = std::map<std::wstring, std::wstring>;

// Looked for in this order.
const GenerationRow* DetectionOrder(size_t& count);
// Removed in this order: "V8x86", "V8x64", "V7".
const GenerationRow* RemovalOrder(size_t& count);
const GenerationRow* FindGenerationRow(const std::wstring& key);

// The generations registered for the current user.
GenerationMap DetectEarlierGenerations(const RegistryPlaces& places = {});

// What happens to earlier generations when nobody needs asking.
enum class GenerationDecision {
    Proceed,  // outcome and handed-over map are final
    AskUser,  // generations were found in an interactive run without "/nouninstall"
};
// Outcome codes: 0 none found, 1 removed or handed to the worker, 2 not
// looked for or left in place.
GenerationDecision CheckEarlierGenerationsQuietly(bool silent, bool noUninstall, int& outcome,
                                                  GenerationMap& found, GenerationMap& handedOver,
                                                  const RegistryPlaces& places = {});

// Stages its user data, ends its programs, removes its folder (only when the
// folder passes the registered-folder guard), links and registry keys.
void RemoveEarlierGeneration(const GenerationRow& row, const std::wstring& folder);

// The removal thread: removes every generation of the map in removal order,
// then posts WM_OLD_REMOVAL_DONE. Takes ownership of the heap-allocated map.
unsigned __stdcall RemoveEarlierGenerations(void* map);
// Starts that thread detached; false when it could not start.
bool StartEarlierGenerationsRemoval(const GenerationMap& map);

}  // namespace tarn
