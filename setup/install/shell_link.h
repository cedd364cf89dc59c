// One shell link (".lnk" file) made through the shell's link object.
#pragma once

#include <optional>
#include <string>

namespace tarn {

// Saves folder\linkName as a link to target, started in the target's folder,
// shown normally, with the description when one is given; an existing file
// of that name is overwritten. False when folder is empty, a path does not
// fit in 260 characters, the link object or a property cannot be had, or the
// save fails. COM must be initialised on the calling thread.
bool CreateShortcut(const std::wstring& linkName, const std::wstring& target,
                    const std::optional<std::wstring>& description, const std::wstring& folder);

}  // namespace tarn
