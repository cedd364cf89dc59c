/*
 * Takes the scroll bars and the border off an HTML page's body through late-bound Automation
 * calls, which look a member's id up by name and then invoke it. StylePageBody fetches the body
 * from the document, sets an attribute on it, then fetches its style object and sets two
 * properties there. Each helper clears the VARIANTs it passed or received.
 */
#include "ui/page_body_style.h"

#include <oleauto.h>

#include "system/handles.h"

namespace tarn {
namespace {

bool MemberId(IDispatch* object, const wchar_t* name, DISPID* id) {
    // GetIDsOfNames declares the names as non-const but takes them as input only.
    auto* writable = const_cast<LPOLESTR>(name);
    return SUCCEEDED(object->GetIDsOfNames(IID_NULL, &writable, 1, LOCALE_USER_DEFAULT, id));
}

ComPtr<IDispatch> GetObjectProperty(IDispatch* object, const wchar_t* name) {
    ComPtr<IDispatch> result;
    DISPID id;
    // A null object gives an empty result, so a null document ends in false from StylePageBody.
    if (!object || !MemberId(object, name, &id)) return result;
    DISPPARAMS none{};
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET, &none,
                                 &value, nullptr, nullptr)) &&
        V_VT(&value) == VT_DISPATCH && V_DISPATCH(&value)) {
        // VariantClear below releases the reference the VARIANT holds, so the result needs one of
        // its own first.
        V_DISPATCH(&value)->AddRef();
        *result.put() = V_DISPATCH(&value);
    }
    VariantClear(&value);
    return result;
}

// The caller owns the string inside and has to free it with VariantClear.
VARIANT StringArgument(const wchar_t* text) {
    VARIANT argument;
    VariantInit(&argument);
    V_VT(&argument) = VT_BSTR;
    V_BSTR(&argument) = SysAllocString(text);
    return argument;
}

bool PutStringProperty(IDispatch* object, const wchar_t* name, const wchar_t* text) {
    DISPID id;
    if (!MemberId(object, name, &id)) return false;
    VARIANT argument = StringArgument(text);
    // IDispatch expects the new value of a property put to be a named argument with this id.
    DISPID namedPut = DISPID_PROPERTYPUT;
    DISPPARAMS params{&argument, &namedPut, 1, 1};
    HRESULT result = object->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYPUT,
                                    &params, nullptr, nullptr, nullptr);
    VariantClear(&argument);
    return SUCCEEDED(result);
}

bool SetAttribute(IDispatch* element, const wchar_t* name, const wchar_t* text) {
    DISPID id;
    if (!MemberId(element, L"setAttribute", &id)) return false;
    // Script arguments travel last first.
    VARIANT arguments[3];
    // The call reads setAttribute(name, text, 0), so the 0 goes into the first element and the
    // name into the last.
    VariantInit(&arguments[0]);
    V_VT(&arguments[0]) = VT_I4;
    V_I4(&arguments[0]) = 0;
    arguments[1] = StringArgument(text);
    arguments[2] = StringArgument(name);
    DISPPARAMS params{arguments, nullptr, 3, 0};
    HRESULT result = element->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params,
                                     nullptr, nullptr, nullptr);
    for (VARIANT& argument : arguments)
        VariantClear(&argument);
    return SUCCEEDED(result);
}

}  // namespace

bool StylePageBody(IDispatch* document) {
    ComPtr<IDispatch> body = GetObjectProperty(document, L"body");
    if (!body) return false;
    bool styled = SetAttribute(body.get(), L"scroll", L"no");
    ComPtr<IDispatch> style = GetObjectProperty(body.get(), L"style");
    if (!style) return false;
    // The call stands to the left of && so that it runs even when an earlier step failed; one
    // failure still makes the result false.
    styled = PutStringProperty(style.get(), L"overflow", L"hidden") && styled;
    styled = PutStringProperty(style.get(), L"border", L"none") && styled;
    return styled;
}

}  // namespace tarn
