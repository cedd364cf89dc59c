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

// True when the program file programPath lies directly in folder: folder
// joined with the program's file name (one separator, "." and ".." resolved)
// names the same file as programPath, compared regardless of case as Windows
// compares paths. A joined path of 260 characters or more never matches.
[[nodiscard]] bool LiesDirectlyInFolder(const std::wstring& folder,
                                        const std::wstring& programPath);

}  // namespace tarn
