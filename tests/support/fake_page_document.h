// A stand-in for a loaded page's script objects (document, body, style):
// answers property reads with the child objects it was given and records
// every property write and method call, so code that styles a page through
// IDispatch can be checked where no browser engine runs.
#pragma once

#include <windows.h>

#include <oaidl.h>
#include <oleauto.h>

#include <map>
#include <string>
#include <vector>

namespace tarn::testing_support {

// Lives on the test's stack: its counts only tell who still holds it.
class FakeScriptObject final : public IDispatch {
public:
    // Calls and writes in order: "put overflow=hidden", "setAttribute(scroll,no,0)".
    std::vector<std::wstring> log;

    // Reading the property name gives child.
    void SetChild(const std::wstring& name, FakeScriptObject* child) { children_[name] = child; }
    ULONG references() const { return references_; }

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override {
        *out = nullptr;
        if (iid != IID_IUnknown && iid != IID_IDispatch) return E_NOINTERFACE;
        *out = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override { return --references_; }

    STDMETHODIMP GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        if (count != 1) return E_INVALIDARG;
        auto found = ids_.find(names[0]);
        if (found == ids_.end())
            found = ids_.emplace(names[0], static_cast<DISPID>(100 + ids_.size())).first;
        *ids = found->second;
        return S_OK;
    }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                        EXCEPINFO*, UINT*) override {
        std::wstring name = NameOf(id);
        if (name.empty()) return DISP_E_MEMBERNOTFOUND;
        if (flags & DISPATCH_PROPERTYGET) {
            auto child = children_.find(name);
            if (child == children_.end() || !result) return DISP_E_MEMBERNOTFOUND;
            VariantInit(result);
            V_VT(result) = VT_DISPATCH;
            V_DISPATCH(result) = child->second;
            child->second->AddRef();
            return S_OK;
        }
        if (flags & DISPATCH_PROPERTYPUT) {
            if (params->cArgs != 1 || params->cNamedArgs != 1 ||
                params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
                return DISP_E_BADPARAMCOUNT;
            }
            log.push_back(L"put " + name + L"=" + Text(params->rgvarg[0]));
            return S_OK;
        }
        std::wstring call = name + L"(";
        // Arguments arrive last first.
        for (UINT i = params->cArgs; i > 0; --i) {
            call += Text(params->rgvarg[i - 1]);
            if (i > 1) call += L",";
        }
        log.push_back(call + L")");
        return S_OK;
    }

private:
    std::wstring NameOf(DISPID id) const {
        for (const auto& [name, known] : ids_) {
            if (known == id) return name;
        }
        return {};
    }
    static std::wstring Text(const VARIANT& value) {
        if (V_VT(&value) == VT_BSTR)
            return std::wstring(V_BSTR(&value), SysStringLen(V_BSTR(&value)));
        if (V_VT(&value) == VT_I4) return std::to_wstring(V_I4(&value));
        return L"?";
    }

    std::map<std::wstring, DISPID> ids_;
    std::map<std::wstring, FakeScriptObject*> children_;
    ULONG references_ = 0;
};

}  // namespace tarn::testing_support
