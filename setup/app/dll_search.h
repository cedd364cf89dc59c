// Keeps DLLs planted beside a downloaded installer from being loaded.
#pragma once

namespace tarn {

// Restricts the DLL search of every later load to System32. On a Windows 7
// without the update that brings SetDefaultDllDirectories, at least the
// current folder leaves the search. True when System32 alone is searched.
bool RestrictDllSearchToSystem32();

}  // namespace tarn
