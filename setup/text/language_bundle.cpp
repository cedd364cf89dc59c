/*
 * Turns an XML resource into a map from identifier to text and answers lookups from it. Decoding
 * and parsing happen once, in the constructor, while trimming is done at each lookup, so the map
 * holds the texts untrimmed. The free functions at the end share one bundle, built with selector 0
 * from the executable's own resources.
 */
#include "text/language_bundle.h"

#include <pugixml.hpp>

#include "report/text_encoding.h"
#include "system/resource_bytes.h"

namespace tarn {

std::map<std::wstring, std::wstring> ParseBundleTexts(const std::wstring& xml) {
    std::map<std::wstring, std::wstring> texts;
    pugi::xml_document document;
    if (!document.load_string(xml.c_str(), pugi::parse_default)) return texts;
    // Without this root element the node is null and has no children, so the loop adds nothing.
    pugi::xml_node bundle = document.child(L"StringBundle");
    for (pugi::xml_node entry : bundle.children(L"String")) {
        // text() is the first text or CDATA child; a missing id is the empty
        // id, and a later duplicate wins.
        texts[entry.attribute(L"id").value()] = entry.text().get();
    }
    return texts;
}

std::wstring TrimBundleText(const std::wstring& text) {
    constexpr wchar_t kBlanks[] = L" \t\n\r\f\v";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::wstring::npos) return {};
    const size_t last = text.find_last_not_of(kBlanks);
    // Both positions are inclusive, hence the + 1: " ab " has first 1 and last 2, which gives 2
    // characters.
    return text.substr(first, last - first + 1);
}

LanguageBundle::LanguageBundle(int selector, HMODULE module) : selector_(selector) {
    const int id = selector == 1 ? kEnglishBundleId : kChineseBundleId;
    ResourceBytes bytes = FindResourceBytes(module, L"LANG", id);
    if (bytes.empty()) return;
    texts_ = ParseBundleTexts(FromUtf8(bytes.view()));
}

std::wstring LanguageBundle::Lookup(const std::wstring& id) const {
    auto found = texts_.find(id);
    return found == texts_.end() ? std::wstring() : TrimBundleText(found->second);
}

const std::wstring& LanguageBundle::Name() {
    // Neither name is empty, so an empty name_ can stand for "not computed yet".
    if (name_.empty()) name_ = selector_ == 1 ? L"en_US" : L"zh_CN";
    return name_;
}

LanguageBundle& GetLanguageBundle() {
    static LanguageBundle bundle(0, ::GetModuleHandleW(nullptr));
    return bundle;
}

std::wstring LookupText(const std::wstring& id) {
    return GetLanguageBundle().Lookup(id);
}

std::wstring LanguageName() {
    return GetLanguageBundle().Name();
}

}  // namespace tarn
