/*
 * Checks the two functions that turn a class name from a layout into a control, one for the
 * loading box and one for the main window. Each recognises a single exact name and returns null
 * for the rest, including the other window's control, an empty name and a null one.
 */
#include "ui/control_factories.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarn {
namespace {

TEST(ControlFactories, EachWindowMakesOnlyItsOwnControl) {
    using Factory = kit::CControlUI* (*)(const wchar_t*);
    struct Case {
        const char* name;
        Factory factory;
        // The name asked for and the class the control reports can differ: AniLabel makes an
        // AnimationLabelUI.
        const wchar_t* className;
        const wchar_t* madeClass;  // null: nothing is made
    };
    const Case cases[] = {
        {"loading box, ring", CreateLoadingBoxControl, L"RingLoading", L"RingLoading"},
        {"loading box, other case", CreateLoadingBoxControl, L"ringloading", nullptr},
        {"loading box, animated label", CreateLoadingBoxControl, L"AniLabel", nullptr},
        {"loading box, empty", CreateLoadingBoxControl, L"", nullptr},
        {"loading box, none", CreateLoadingBoxControl, nullptr, nullptr},
        {"main window, animated label", CreateMainWindowControl, L"AniLabel", L"AnimationLabelUI"},
        {"main window, ring", CreateMainWindowControl, L"RingLoading", nullptr},
        {"main window, interface name", CreateMainWindowControl, L"AnimationLabelUI", nullptr},
        {"main window, none", CreateMainWindowControl, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The caller owns what a factory returns, so the smart pointer deletes it after each row.
        std::unique_ptr<kit::CControlUI> control(c.factory(c.className));
        if (!c.madeClass) {
            EXPECT_EQ(control, nullptr);
            continue;
        }
        // This check has to stop the test, since the lines below use the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->GetClass(), c.madeClass);
        EXPECT_EQ(control->GetInterface(c.madeClass), control.get());
    }
}

}  // namespace
}  // namespace tarn
