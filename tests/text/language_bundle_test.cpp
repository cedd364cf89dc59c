/*
 * Checks the installer's text bundles on two levels: whole bundles loaded from a module's
 * resources, and the parser and trimmer on literal strings. A LanguageBundle is built from a
 * selector and a module handle, where 0 gives the Chinese texts and 1 the English ones, and Lookup
 * then answers by id with text that has no blanks at its ends. An id that cannot be found and a
 * resource that cannot be loaded both come back as empty text, so several tests pair an empty
 * result with a check that rules out the other cause.
 */
#include "text/language_bundle.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

// The test program carries the installer's two bundle files as its own
// "LANG" 104 and 105 resources.
HMODULE Self() {
    // A null name gives the handle of the running program itself. The call takes no reference on
    // the module, so nobody has to release it.
    return ::GetModuleHandleW(nullptr);
}

TEST(LanguageBundle, ChineseBundleTextsAreTrimmed) {
    LanguageBundle bundle(0, Self());
    EXPECT_EQ(bundle.Lookup(L"MESSAGEBOX_CAPITON"), L"\u5b89\u88c5\u9e70\u96bc\u52a9\u7406");
    EXPECT_EQ(bundle.Lookup(L"BTN_OK"), L"\u786e\u5b9a");
    // Only the ends of a text are trimmed: the space before the three dots is inside it and stays.
    EXPECT_EQ(bundle.Lookup(L"MESSAGE_UNINSTALL_LOADING"),
              L"\u6b63\u5728\u5378\u8f7d\u201c\u65e7\u7248\u9e70\u96bc\u52a9\u7406\u201d\uff0c"
              L"\u8bf7\u7a0d\u5019 ...");
    EXPECT_EQ(bundle.Name(), L"zh_CN");
}

TEST(LanguageBundle, EnglishBundleKeepsLiteralAmpersand) {
    LanguageBundle bundle(1, Self());
    // The text reaches the caller with one bare ampersand, neither as an XML entity nor doubled.
    EXPECT_EQ(bundle.Lookup(L"DES_TEXT2"), L"Smart backup, restore & flashing");
    EXPECT_EQ(bundle.Lookup(L"MESSAGEBOX_CAPITON"), L"Install Kestrel");
    EXPECT_EQ(bundle.Name(), L"en_US");
}

TEST(LanguageBundle, BothBundlesCarryEveryId) {
    const wchar_t* ids[] = {L"MESSAGEBOX_CAPITON",
                            L"DES_TEXT1",
                            L"DES_TEXT2",
                            L"DES_TEXT3",
                            L"MESSAGEBOX_LOW_SPACE_TEXT",
                            L"MESSAGEBOX_USERDATA_PATH_ERROR_TEXT",
                            L"MESSAGEBOX_INVALID_DIR_TEXT",
                            L"MESSAGEBOX_NEW_LOCATION_TEXT",
                            L"MESSAGEBOX_NEW_LOCATION_WARNING_TEXT",
                            L"MESSAGEBOX_WARNING_RUNNING_TEXT",
                            L"MESSAGEBOX_INSTERROR_TEXT",
                            L"MESSAGEBOX_CANCEL_INSTALL_TEXT",
                            L"MESSAGEBOX_CANCEL_INSTALL_TIPS",
                            L"MESSAGE_INSTALL_CANCELLING",
                            L"MESSAGE_XP_NOT_MATCH",
                            L"MESSAGE_XP_NOT_MATCH_TIPS",
                            L"MESSAGE_ARCH_NOT_MATCH",
                            L"MESSAGE_UNINSTALL_OLD",
                            L"MESSAGE_UNINSTALL_OLD_OPTION1",
                            L"MESSAGE_UNINSTALL_OLD_OPTION2",
                            L"MESSAGE_UNINSTALL_LOADING",
                            L"MESSAGE_UNINSTALL_SUCCESS",
                            L"MESSAGE_UNINSTALL_REFUSED",
                            L"MESSAGEBOX_CAPITON_UNINSTALL",
                            L"BTN_GO_DOWNLOAD",
                            L"BTN_CANCEL",
                            L"BTN_CLOSE",
                            L"BTN_RETRY",
                            L"BTN_OK",
                            L"BTN_CONTINUE",
                            L"BTN_CANCEL_INST",
                            L"BTN_LOCATION",
                            L"UNINSTALL"};
    // One list is run against both languages, so an id present in only one bundle fails under the
    // selector that lacks it.
    for (int selector : {0, 1}) {
        LanguageBundle bundle(selector, Self());
        for (const wchar_t* id : ids) {
            std::wstring text = bundle.Lookup(id);
            EXPECT_FALSE(text.empty()) << "selector " << selector << " lacks an id";
            // Trimming a second time must change nothing, which shows that Lookup has already
            // removed the blanks at both ends.
            EXPECT_EQ(text, TrimBundleText(text));
        }
    }
}

TEST(LanguageBundle, UnknownEmptyAndWrongCaseIdsGiveEmptyText) {
    LanguageBundle bundle(0, Self());
    // Ids are compared exactly: an absent id, an empty one and a lower-case spelling of BTN_OK are
    // all simply not found.
    EXPECT_EQ(bundle.Lookup(L"DESKTOP_SHORTCUT_COMMENT"), L"");
    EXPECT_EQ(bundle.Lookup(L""), L"");
    EXPECT_EQ(bundle.Lookup(L"btn_ok"), L"");
    // Without this line the three checks above would also pass on a bundle that had failed to
    // load.
    EXPECT_NE(bundle.Lookup(L"BTN_OK"), L"");
}

TEST(LanguageBundle, MissingResourceLeavesEveryTextEmpty) {
    // kernel32 carries no "LANG" resources.
    LanguageBundle bundle(0, ::GetModuleHandleW(L"kernel32.dll"));
    // The same id has a text in the test program's own bundle, so the empty result comes from the
    // module, not from the id.
    EXPECT_EQ(bundle.Lookup(L"BTN_OK"), L"");
    // The name follows from the selector and does not depend on a resource having been loaded.
    EXPECT_EQ(bundle.Name(), L"zh_CN");
}

TEST(LanguageBundle, ParsingRules) {
    auto texts = ParseBundleTexts(
        L"<?xml version=\"1.0\"?>\n"
        L"<StringBundle>\n"
        L"  <String id=\"A\">\n    first\n  </String>\n"
        L"  <String id=\"A\">second</String>\n"
        L"  <String>no id</String>\n"
        L"  <Other id=\"B\">ignored</Other>\n"
        L"  <String id=\"C\"><![CDATA[ <raw> & ]]></String>\n"
        L"  <String id=\"D\">a &amp; b &lt;c&gt; & d</String>\n"
        L"  <String id=\"E\"> \t\r\n\f\v </String>\n"
        L"  <String id=\"F\"/>\n"
        L"</StringBundle>\n"
        L"<StringBundle><String id=\"G\">second bundle</String></StringBundle>");
    // When an id is repeated, the later element replaces the earlier one.
    EXPECT_EQ(texts[L"A"], L"second");
    EXPECT_EQ(texts[L""], L"no id");
    // Absence is tested with count, because indexing with the brackets would insert the missing
    // key and hide the difference.
    EXPECT_EQ(texts.count(L"B"), 0u);
    // Markup characters inside CDATA are plain text. The comparison trims first, so it holds
    // whether or not the parser keeps the outer blanks.
    EXPECT_EQ(TrimBundleText(texts[L"C"]), L"<raw> &");
    // Entities are decoded, and a lone ampersand that strict XML would reject is kept as it
    // stands.
    EXPECT_EQ(texts[L"D"], L"a & b <c> & d");
    EXPECT_EQ(TrimBundleText(texts[L"E"]), L"");
    // An empty element still makes an entry. This count has to come before the lookup below, which
    // would create the key by itself.
    EXPECT_EQ(texts.count(L"F"), 1u);
    EXPECT_EQ(texts[L"F"], L"");
    // Only the first StringBundle element is read; a second one beside it is ignored without
    // failing the parse.
    EXPECT_EQ(texts.count(L"G"), 0u);
}

TEST(LanguageBundle, MalformedXmlGivesNoTexts) {
    // The text of A comes before the broken closing tag, yet it is dropped too: a parse yields the
    // whole bundle or nothing.
    EXPECT_TRUE(ParseBundleTexts(L"<StringBundle><String id=\"A\">x</Strin>").empty());
    EXPECT_TRUE(ParseBundleTexts(L"").empty());
    EXPECT_TRUE(ParseBundleTexts(L"<Other><String id=\"A\">x</String></Other>").empty());
}

TEST(LanguageBundle, TrimRemovesOnlyTheSixBlanks) {
    // The six are space, tab, carriage return, line feed, form feed and vertical tab. The
    // ideographic space U+3000 is not among them, though Unicode counts it as white space, so a
    // general white space test in the trimmer would break the third row.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"\n        text\n    ", L"text"},
        {L" \t\r\n\f\va b\v\f\n\r\t ", L"a b"},
        {L"\u3000full-width\u3000", L"\u3000full-width\u3000"},
        {L"", L""},
        {L"   ", L""},
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(TrimBundleText(input), expected);
}

}  // namespace
}  // namespace tarn
