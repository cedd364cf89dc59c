// Which addresses the agreement and privacy windows may open: the pages of
// the site they were opened on, and nothing a page could steer them to.
#pragma once

#include <string_view>

namespace tarn {

// Whether a window opened on home may go to requested: "about:blank", or an
// http or https address of home's host and port (case aside; https may
// follow an http home, never the other way). Refused: other hosts and ports,
// any other scheme, user names before the host ("https://a@b/"), and
// addresses that are not plain enough to read without doubt (percent signs,
// backslashes or spaces before the path, an empty port).
bool MayNavigate(std::wstring_view home, std::wstring_view requested);

}  // namespace tarn
