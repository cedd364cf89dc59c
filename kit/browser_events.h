// Arguments of the browser's DWebBrowserEvents2 calls, read from DISPPARAMS.
#pragma once

#include <windows.h>

#include <oaidl.h>

#include <string_view>

namespace tarn::kit {

// The index-th argument in the order the event declares them (DISPPARAMS
// holds them last first); null when the call carries fewer.
const VARIANT* EventArgument(const DISPPARAMS& params, UINT index);

// The text of a string argument, held directly or by reference (to a BSTR or
// to a VARIANT holding one); empty for anything else.
std::wstring_view VariantText(const VARIANT* value);

// The interface of an object argument held directly or by reference; null for
// anything else. Not AddRef'd: it lives as long as the call.
IDispatch* VariantDispatch(const VARIANT* value);

// A 32-bit integer argument; 0 when it is none.
DWORD VariantFlags(const VARIANT* value);

// Writes a VARIANT_BOOL out-argument (such as an event's Cancel); false when
// the argument is no reference to a VARIANT_BOOL.
bool SetVariantBool(const VARIANT* value, bool on);

// Whether a VARIANT_BOOL out-argument is set.
bool VariantBool(const VARIANT* value);

}  // namespace tarn::kit
