/*
 * Tests the text form of the install journal: records are encoded to lines of tab-separated
 * fields, and ParseJournal turns the joined lines back into records. Reading ends at the first
 * line that is not whole and known, so what comes back is a prefix of what was written. The hex
 * helpers carry raw bytes through the same text.
 */
#include "install/install_journal.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

using Kind = JournalRecord::Kind;

// Fields left out stay empty, as the parser must leave them for kinds with fewer fields, or the
// comparison of whole records would fail.
JournalRecord Make(Kind kind, std::wstring a = {}, std::wstring b = {}, std::wstring c = {},
                   std::wstring d = {}, std::wstring e = {}, std::wstring f = {}) {
    return JournalRecord{kind, a, b, c, d, e, f};
}

TEST(InstallJournal, EveryKindReadsBackAsWritten) {
    const std::vector<JournalRecord> records = {
        Make(Kind::Begin, L"C:\\Program Files\\TarnTools9\\", L"C:\\P\\~b\\"),
        Make(Kind::Folder, L"C:\\Program Files\\TarnTools9\\\u63d2\u4ef6"),
        Make(Kind::Temp, L"C:\\T\\a.dll.tarn-part"),
        Make(Kind::File, L"C:\\T\\a.dll"),
        Make(Kind::NewFile, L"C:\\T\\b.dll", L"C:\\T\\b.dll.tarn-part"),
        Make(Kind::Aside, L"C:\\T\\b & c.txt", L"C:\\T\\~b\\b & c.txt"),
        Make(Kind::Key, L"HKLM", L"512", L"SOFTWARE\\X", L"0"),
        Make(Kind::Value, L"HKLM", L"512", L"SOFTWARE\\X", L"", L"-", L""),
        Make(Kind::Value, L"HKCU", L"0", L"Software\\Y", L"AppPath", L"1", L"4300"),
        Make(Kind::Commit),
    };
    std::string content;
    for (const JournalRecord& record : records)
        content += EncodeJournalRecord(record);
    EXPECT_EQ(ParseJournal(content), records);
}

// Nothing after a bad line is read, even if it is sound: each of the last three rows ends in a
// valid file record and still yields only the begin record.
TEST(InstallJournal, ReadingStopsAtACutOrUnknownLine) {
    const std::string begin = EncodeJournalRecord(Make(Kind::Begin, L"C:\\A\\", L"C:\\A\\~b\\"));
    const std::string file = EncodeJournalRecord(Make(Kind::File, L"C:\\A\\x"));
    struct Row {
        std::string content;
        size_t records;
    } rows[] = {
        {"", 0},
        {begin + file, 2},
        // The process ended while the line was written: never acted on.
        {begin + file.substr(0, file.size() - 1), 1},
        {begin + "folder\n" + file, 1},              // a field short
        {begin + "file\tC:\\a\tC:\\b\n" + file, 1},  // a field too many
        {begin + "rename\tC:\\a\n" + file, 1},       // not a record of ours
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ParseJournal(row.content).size(), row.records) << row.content;
    }
}

// Tabs part fields and line ends part records, so a field holding one would read back as something
// else. The empty string returned adds nothing to a journal.
TEST(InstallJournal, FieldsThatWouldBreakTheLineAreRefused) {
    EXPECT_EQ(EncodeJournalRecord(Make(Kind::File, L"C:\\a\tb")), "");
    EXPECT_EQ(EncodeJournalRecord(Make(Kind::File, L"C:\\a\nb")), "");
    EXPECT_EQ(EncodeJournalRecord(Make(Kind::Aside, L"C:\\a", L"C:\\b\r")), "");
}

TEST(InstallJournal, HexRoundTripsAndRejectsDamage) {
    // The length is given because the first byte is zero, and a plain C string would end there.
    const std::string bytes("\x00\x01\x7f\x80\xff", 5);
    EXPECT_EQ(HexOf(bytes), L"00017f80ff");
    std::string back;
    ASSERT_TRUE(BytesOfHex(L"00017F80ff", back));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(BytesOfHex(L"abc", back));
    EXPECT_FALSE(BytesOfHex(L"zz", back));
    // Neither an odd number of digits nor a foreign character may disturb the output: it still
    // holds the bytes of the last good call.
    EXPECT_EQ(back, bytes);
}

}  // namespace
}  // namespace tarn
