// The installer's command line: "/s", "/nouninstall" and a distribution
// source code.
#pragma once

#include <string>
#include <vector>

namespace tarn {

struct InstallerConfig;

// Splits a command line with the system's standard rules; element 0 is the
// program path. An unsplittable line gives an empty vector.
std::vector<std::wstring> SplitCommandLine(const wchar_t* commandLine);

// Applies the arguments after the program path to the run flags and source
// code. The first argument that is no switch ends the scan and, when not
// empty, becomes the source code.
void ParseCommandLine(const std::vector<std::wstring>& arguments, InstallerConfig& config);

}  // namespace tarn
