/*
 * A pure transition function: it remembers nothing, so the caller must keep the returned state and
 * pass it in with the next event.
 */
#include "ui/page_fallback.h"

namespace tarn {

PageShown NextPageShown(PageShown now, PageEvent event) {
    if (now == PageShown::kCarriedText) return now;
    switch (event) {
        case PageEvent::kNoEngine:
        case PageEvent::kNavigateError:
            return PageShown::kCarriedText;
        case PageEvent::kDocument:
            return PageShown::kPage;
        case PageEvent::kEmptyDocument:
            // An engine that loads nothing readable; the wait decides.
            return now;
        case PageEvent::kWaitOver:
            // A page that arrived in time outlives the wait.
            return now == PageShown::kPage ? now : PageShown::kCarriedText;
    }
    return now;
}

}  // namespace tarn
