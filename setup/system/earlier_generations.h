// Earlier product generations (7.0, and 8.0 in 32 and 64 bits): finding
// them in the registry and removing one completely.
#pragma once

#include <map>
#include <string>

#include "install/registered_folder_removal.h"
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

// Stages its user data (adding only what is not staged yet, so that a newer
// generation removed before it wins), ends its programs, then removes its
// folder, links and registry keys. A folder that the registered-folder guard
// refuses, or that holds a kept folder, stays, and so do the generation's
// links and keys: false then, and the generation is still registered.
bool RemoveEarlierGeneration(const GenerationRow& row, const std::wstring& folder,
                             const KeptFolders& kept = {});

// Removes every generation of the map in removal order; the generations
// left registered, one bit per place in RemovalOrder (1 << index).
unsigned RemoveGenerations(const GenerationMap& generations, const KeptFolders& kept = {});

// Starts a detached thread that runs RemoveGenerations and then posts
// WM_OLD_REMOVAL_DONE with its answer; false when it could not start.
bool StartEarlierGenerationsRemoval(const GenerationMap& map, const KeptFolders& kept = {});

}  // namespace tarn
