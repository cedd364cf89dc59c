// Whether a licence or privacy window shows its web page or the copy of the
// text the installer carries: the page until it proves unreadable, then the
// copy for as long as the window is open.
#pragma once

namespace tarn {

enum class PageShown { kWaiting, kPage, kCarriedText };

enum class PageEvent {
    kNoEngine,       // no browser could be embedded at all
    kNavigateError,  // the page or a frame of it failed to load
    kDocument,       // a document with a body arrived
    kEmptyDocument,  // a document arrived with nothing to show
    kWaitOver,       // the bounded wait for a document has passed
};

// The next state after an event; the carried text, once shown, stays.
PageShown NextPageShown(PageShown now, PageEvent event);

// How long the window waits for the first document before showing the copy.
inline constexpr unsigned kPageWaitMilliseconds = 5000;

}  // namespace tarn
