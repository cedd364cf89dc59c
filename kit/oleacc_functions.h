// The accessibility library's functions the kit calls, taken from the system
// folder on first use. An import would be resolved before the program could
// stop the loader from taking a planted oleacc.dll from the program's own
// folder, which for an installer is often the downloads folder.
#pragma once

#include <windows.h>

#include <oleacc.h>

namespace tarn::kit {

struct OleaccFunctions {
    decltype(&::LresultFromObject) lresultFromObject = nullptr;
    decltype(&::CreateStdAccessibleObject) createStdAccessibleObject = nullptr;
};

// Null members where the library or a function could not be had.
const OleaccFunctions& Oleacc();

}  // namespace tarn::kit
