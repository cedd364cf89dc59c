// What the removal of a folder tree does with one entry, decided from what
// the folder's listing said of it and what the handle opened for it says.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tarn {

// One entry as a listing or an open handle describes it. An id of 0 or of
// all ones is unknown (file systems without file ids, or too wide for 64 bits).
struct TreeEntryFacts {
    DWORD attributes = 0;
    std::uint64_t id = 0;
};

enum class TreeEntryAction {
    Descend,     // a plain folder: empty it, then remove it
    RemoveLink,  // a link to a folder: removed itself, never followed
    DeleteFile,
    Keep,     // a hidden or system file
    Changed,  // not what was listed: something replaced it meanwhile
};

// A folder is a link when either view says so: Windows tells it on the
// handle, while Wine, which follows Linux links even when asked not to,
// tells it only in the listing.
TreeEntryAction DecideTreeEntry(const TreeEntryFacts& listed, const TreeEntryFacts& opened);

}  // namespace tarn
