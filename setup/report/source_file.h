// "source.dat": how the installed product learns the distribution source code.
#pragma once

#include <string>

namespace tarn {

// Writes the configuration's source code to installDir + "source.dat" in the
// OEM code page, no byte-order mark, no line end. Best effort; nothing is
// written for an empty source code.
void WriteSourceFile(const std::wstring& installDir);

// The same for a given source code; the seam the tests use.
void WriteSourceFile(const std::wstring& installDir, const std::wstring& sourceCode);

}  // namespace tarn
