// The named mutex that keeps a second installer from starting.
#pragma once

#include "system/handles.h"

namespace tarn {

inline constexpr wchar_t kSingleInstanceMutexName[] = L"TarnToolsInstaller";

// Creates the mutex. Empty when it could not be created or already existed,
// that is, when another installer is running.
[[nodiscard]] UniqueHandle AcquireSingleInstance(const wchar_t* name = kSingleInstanceMutexName);

}  // namespace tarn
