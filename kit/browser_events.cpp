/*
 * Reads event arguments in two steps: EventArgument picks the VARIANT, and a typed helper checks
 * its type tag before touching the content, accepting the null that a missing argument gives.
 */
#include "kit/browser_events.h"

namespace tarn::kit {

const VARIANT* EventArgument(const DISPPARAMS& params, UINT index) {
    if (!params.rgvarg || index >= params.cArgs) return nullptr;
    // With three arguments, index 0 reads slot 2 and index 2 reads slot 0. The range test above
    // keeps the unsigned subtraction from wrapping.
    return &params.rgvarg[params.cArgs - 1 - index];
}

std::wstring_view VariantText(const VARIANT* value) {
    // The browser passes URLs as VT_VARIANT | VT_BYREF around a VT_BSTR.
    if (value && V_VT(value) == (VT_VARIANT | VT_BYREF)) value = V_VARIANTREF(value);
    if (!value) return {};
    BSTR text = nullptr;
    if (V_VT(value) == VT_BSTR) text = V_BSTR(value);
    if (V_VT(value) == (VT_BSTR | VT_BYREF) && V_BSTRREF(value)) text = *V_BSTRREF(value);
    if (!text) return {};
    // The view borrows the BSTR and must not outlive it.
    return {text, ::SysStringLen(text)};
}

IDispatch* VariantDispatch(const VARIANT* value) {
    if (!value) return nullptr;
    if (V_VT(value) == VT_DISPATCH) return V_DISPATCH(value);
    if (V_VT(value) == (VT_DISPATCH | VT_BYREF) && V_DISPATCHREF(value))
        return *V_DISPATCHREF(value);
    return nullptr;
}

DWORD VariantFlags(const VARIANT* value) {
    if (!value) return 0;
    if (V_VT(value) == VT_I4) return static_cast<DWORD>(V_I4(value));
    if (V_VT(value) == VT_UI4) return V_UI4(value);
    return 0;
}

bool SetVariantBool(const VARIANT* value, bool on) {
    // VARIANT_TRUE is -1, not 1, so the bool is mapped and not simply cast.
    if (!value || V_VT(value) != (VT_BOOL | VT_BYREF) || !V_BOOLREF(value)) return false;
    *V_BOOLREF(value) = on ? VARIANT_TRUE : VARIANT_FALSE;
    return true;
}

bool VariantBool(const VARIANT* value) {
    if (!value) return false;
    if (V_VT(value) == VT_BOOL) return V_BOOL(value) != VARIANT_FALSE;
    if (V_VT(value) == (VT_BOOL | VT_BYREF) && V_BOOLREF(value))
        return *V_BOOLREF(value) != VARIANT_FALSE;
    return false;
}

}  // namespace tarn::kit
