/*
 * Checks the XML list of files and folders written for the uninstaller, from two sides. One test
 * compares the file byte for byte, which fixes the layout, order, escaping and encoding; another
 * parses it with pugixml and expects the original paths back. The last one covers a path that
 * cannot be written.
 */
#include "install/uninstall_manifest.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "report/text_encoding.h"
#include "support/scratch.h"

namespace tarn {
namespace {

using testing_support::ReadFile;
using testing_support::ScratchFolder;

TEST(UninstallManifest, ExactBytes) {
    ScratchFolder scratch;
    struct Case {
        std::vector<std::wstring> files;
        std::vector<std::wstring> folders;
        std::string bytes;
    };
    // Empty lists still produce the Internal element, in its short form. In the row with special
    // characters the ampersand, the quotes and the less-than sign are escaped while the
    // greater-than sign stays, and Chinese paths are expected as UTF-8.
    const Case cases[] = {
        {{}, {}, "<Uninstall>\n\t<Internal />\n</Uninstall>\n"},
        {{L"C:\\F\\G.exe"},
         {L"C:\\F\\H"},
         "<Uninstall>\n\t<Internal>\n\t\t<File path=\"C:\\F\\G.exe\" />\n"
         "\t\t<Dir path=\"C:\\F\\H\" />\n\t</Internal>\n</Uninstall>\n"},
        // Files first, each list in its order, whatever order they came in.
        {{L"b", L"a"},
         {L"d", L"c"},
         "<Uninstall>\n\t<Internal>\n\t\t<File path=\"b\" />\n\t\t<File path=\"a\" />\n"
         "\t\t<Dir path=\"d\" />\n\t\t<Dir path=\"c\" />\n\t</Internal>\n</Uninstall>\n"},
        {{L"C:\\R&D \"x\" <y>.txt"},
         {},
         "<Uninstall>\n\t<Internal>\n\t\t<File path=\"C:\\R&amp;D &quot;x&quot; &lt;y>.txt\" "
         "/>\n"
         "\t</Internal>\n</Uninstall>\n"},
        {{L"C:\\\u9e70\u96bc\u52a9\u7406\\\u8bf4\u660e.txt"},
         {},
         "<Uninstall>\n\t<Internal>\n\t\t<File path=\"C:\\" + ToUtf8(L"\u9e70\u96bc\u52a9\u7406") +
             "\\" + ToUtf8(L"\u8bf4\u660e") + ".txt\" />\n\t</Internal>\n</Uninstall>\n"},
    };
    for (const Case& c : cases) {
        const std::wstring path = scratch / L"Uninstall.xml";
        // All rows write to the same path. The fourth row's file is shorter than the third's, so
        // leftover bytes from the earlier one would fail the comparison.
        ASSERT_TRUE(WriteUninstallManifest(path, c.files, c.folders));
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
}

TEST(UninstallManifest, ReadsBackTheSamePaths) {
    ScratchFolder scratch;
    // The paths hold a blank, an ampersand, an apostrophe and Chinese characters, which have to
    // survive escaping and parsing unchanged.
    const std::vector<std::wstring> files = {L"C:\\Program Files\\R&D\\\u9e70\u96bc.exe",
                                             L"D:\\a'b\\c.txt"};
    const std::vector<std::wstring> folders = {L"C:\\Program Files\\R&D\\\u63d2\u4ef6"};
    const std::wstring path = scratch / L"Uninstall.xml";
    // A second run replaces the first run's list.
    ASSERT_TRUE(WriteUninstallManifest(path, {L"C:\\old.txt"}, {L"C:\\old"}));
    ASSERT_TRUE(WriteUninstallManifest(path, files, folders));

    pugi::xml_document document;
    ASSERT_TRUE(document.load_file(path.c_str()));
    std::vector<std::wstring> readFiles, readFolders;
    // Children come in document order, so the order of each list is checked too. Whatever is not
    // named File lands in readFolders, where an unexpected element breaks the comparison.
    for (pugi::xml_node node : document.child(L"Uninstall").child(L"Internal").children()) {
        (std::wstring(node.name()) == L"File" ? readFiles : readFolders)
            .push_back(node.attribute(L"path").value());
    }
    EXPECT_EQ(readFiles, files);
    EXPECT_EQ(readFolders, folders);
}

TEST(UninstallManifest, UnwritablePathFails) {
    ScratchFolder scratch;
    // The parent folder does not exist, and the writer has to report failure to its caller.
    EXPECT_FALSE(WriteUninstallManifest(scratch / L"missing\\Uninstall.xml", {L"a"}, {}));
}

}  // namespace
}  // namespace tarn
