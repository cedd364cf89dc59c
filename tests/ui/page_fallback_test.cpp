#include "ui/page_fallback.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(NextPageShown, TheCarriedTextReplacesAPageThatCannotBeRead) {
    using S = PageShown;
    using E = PageEvent;
    struct Case {
        S now;
        E event;
        S next;
    };
    const Case cases[] = {
        {S::kWaiting, E::kNoEngine, S::kCarriedText},
        {S::kWaiting, E::kNavigateError, S::kCarriedText},
        {S::kWaiting, E::kWaitOver, S::kCarriedText},
        {S::kWaiting, E::kDocument, S::kPage},
        // An engine that renders nothing: only the wait ends it.
        {S::kWaiting, E::kEmptyDocument, S::kWaiting},
        // A page that showed is kept when the wait ends, not when it fails.
        {S::kPage, E::kWaitOver, S::kPage},
        {S::kPage, E::kEmptyDocument, S::kPage},
        {S::kPage, E::kDocument, S::kPage},
        {S::kPage, E::kNavigateError, S::kCarriedText},
        // The browser's own error page arrives after the failure: the text stays.
        {S::kCarriedText, E::kDocument, S::kCarriedText},
        {S::kCarriedText, E::kWaitOver, S::kCarriedText},
        {S::kCarriedText, E::kNavigateError, S::kCarriedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.now) << " + " << static_cast<int>(c.event));
        EXPECT_EQ(NextPageShown(c.now, c.event), c.next);
    }
}

}  // namespace
}  // namespace tarn
