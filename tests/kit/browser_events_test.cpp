/*
 * Checks the helpers that read and write the arguments of COM browser events: finding one by its
 * declared position, getting text out of it and setting a boolean the browser reads back. The
 * variants are built by hand on the stack and borrow their strings, so none is cleared.
 */
#include "kit/browser_events.h"

#include <gtest/gtest.h>

#include <string>

#include "system/handles.h"

namespace tarn::kit {
namespace {

TEST(BrowserEvents, ArgumentsCountFromTheFirstDeclared) {
    VARIANT stored[3];
    for (int i = 0; i < 3; ++i) {
        V_VT(&stored[i]) = VT_I4;
        V_I4(&stored[i]) = i;
    }
    DISPPARAMS params = {stored, nullptr, 3, 0};
    // DISPPARAMS stores arguments in reverse, so the first declared one of three is stored[2]. An
    // index past the count gives null.
    EXPECT_EQ(EventArgument(params, 0), &stored[2]);
    EXPECT_EQ(EventArgument(params, 2), &stored[0]);
    EXPECT_EQ(EventArgument(params, 3), nullptr);
    DISPPARAMS none = {nullptr, nullptr, 0, 0};
    EXPECT_EQ(EventArgument(none, 0), nullptr);
}

TEST(BrowserEvents, TextOfEveryStringForm) {
    UniqueBstr text(::SysAllocString(L"https://example.test/a"));
    BSTR held = text.get();
    BSTR missing = nullptr;
    VARIANT direct, byBstrRef, inner, byVariantRef, number, nullText;
    V_VT(&direct) = VT_BSTR;
    V_BSTR(&direct) = held;
    V_VT(&byBstrRef) = VT_BSTR | VT_BYREF;
    V_BSTRREF(&byBstrRef) = &held;
    // A plain copy that shares the string with direct; text alone frees it.
    inner = direct;
    V_VT(&byVariantRef) = VT_VARIANT | VT_BYREF;
    V_VARIANTREF(&byVariantRef) = &inner;
    V_VT(&number) = VT_I4;
    V_I4(&number) = 7;
    // Here the reference is valid but the BSTR it points to is null, which must read as empty
    // text.
    V_VT(&nullText) = VT_BSTR | VT_BYREF;
    V_BSTRREF(&nullText) = &missing;

    struct Case {
        const char* name;
        const VARIANT* value;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {"direct", &direct, L"https://example.test/a"},
        {"by BSTR reference", &byBstrRef, L"https://example.test/a"},
        {"by VARIANT reference", &byVariantRef, L"https://example.test/a"},
        {"a number", &number, L""},
        {"a null string", &nullText, L""},
        {"no argument", nullptr, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(std::wstring(VariantText(c.value)), c.expected);
    }
}

TEST(BrowserEvents, BooleanOutArgumentsAreWrittenOnlyByReference) {
    VARIANT_BOOL flag = VARIANT_FALSE;
    VARIANT byRef, direct;
    V_VT(&byRef) = VT_BOOL | VT_BYREF;
    V_BOOLREF(&byRef) = &flag;
    V_VT(&direct) = VT_BOOL;
    V_BOOL(&direct) = VARIANT_FALSE;

    EXPECT_FALSE(VariantBool(&byRef));
    EXPECT_TRUE(SetVariantBool(&byRef, true));
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_TRUE(VariantBool(&byRef));
    // A flag held by value is the callee's own copy, so writing it could not reach the browser;
    // the refusal leaves it unchanged.
    EXPECT_FALSE(SetVariantBool(&direct, true));
    EXPECT_EQ(V_BOOL(&direct), VARIANT_FALSE);
    EXPECT_FALSE(SetVariantBool(nullptr, true));
}

}  // namespace
}  // namespace tarn::kit
