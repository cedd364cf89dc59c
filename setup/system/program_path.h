// Path and name rules that decide whether a running process is one of the
// product's programs; no process is touched here.
#pragma once

#include <string>

namespace tarn {

// Replaces path by its full form in lower case. A path that is empty, or
// whose full form needs 260 characters or more, comes out empty; a path the
// system cannot resolve is only lowered.
void NormalizeProgramPath(std::wstring& path);

// True when two normalised program paths name the same file; an empty path
// (one too long to take part) never matches.
[[nodiscard]] bool SameProgramPath(const std::wstring& normalisedA,
                                   const std::wstring& normalisedB);

// True when two program file names are equal regardless of letter case.
[[nodiscard]] bool SameProgramName(const std::wstring& a, const std::wstring& b);

// True when modulePath is exactly folder joined with moduleName (one
// separator, "." and ".." resolved), compared case-sensitively: the program
// lies directly in folder, spelled as the system reports it.
[[nodiscard]] bool LiesDirectlyInFolder(const std::wstring& folder, const std::wstring& moduleName,
                                        const std::wstring& modulePath);

}  // namespace tarn
