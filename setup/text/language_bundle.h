// The language string bundle: every text the installer shows or writes,
// looked up by identifier.
#pragma once

#include <windows.h>

#include <map>
#include <string>

namespace tarn {

inline constexpr int kChineseBundleId = 104;
inline constexpr int kEnglishBundleId = 105;

class LanguageBundle {
public:
    // Selector 0 is Chinese (resource 104), 1 English (resource 105). Reads
    // the bundle resource of type "LANG" from module; a missing or malformed
    // bundle leaves every text empty.
    LanguageBundle(int selector, HMODULE module);

    // The text without surrounding white space; empty for an unknown id.
    [[nodiscard]] std::wstring Lookup(const std::wstring& id) const;
    // "en_US" for selector 1, "zh_CN" otherwise; kept once computed.
    [[nodiscard]] const std::wstring& Name();

private:
    int selector_;
    std::wstring name_;
    std::map<std::wstring, std::wstring> texts_;
};

// Texts of a bundle document, untrimmed; empty when the XML does not parse.
std::map<std::wstring, std::wstring> ParseBundleTexts(const std::wstring& xml);
// Removes space, tab, line feed, carriage return, form feed and vertical tab
// from both ends.
std::wstring TrimBundleText(const std::wstring& text);

// The process's one bundle, created on first use (on the window thread,
// before any worker exists).
LanguageBundle& GetLanguageBundle();
std::wstring LookupText(const std::wstring& id);
std::wstring LanguageName();

}  // namespace tarn
