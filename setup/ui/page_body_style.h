// Styles a loaded page's body through the document's script interface, so
// that any object answering the same names (the browser's document, a test's
// fake) can be styled.
#pragma once

#include <oaidl.h>

namespace tarn {

// body.setAttribute("scroll", "no"); body.style.overflow = "hidden";
// body.style.border = "none". False when the document has no body or refused.
bool StylePageBody(IDispatch* document);

}  // namespace tarn
