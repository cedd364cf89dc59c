// Where a loaded module's file lives.
#pragma once

#include <windows.h>

#include <string>

namespace tarn {

// The folder of `module`'s file (nullptr: the program) with a trailing
// backslash; empty when the path does not fit in MAX_PATH.
std::wstring ModuleFolder(HMODULE module = nullptr);

}  // namespace tarn
