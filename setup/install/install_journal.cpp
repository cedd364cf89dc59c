/*
 * Turns journal records into lines of text and back, driven by one table that gives each kind its
 * word and its number of fields. Writing refuses a field that would break the line format; reading
 * checks the field count and keeps the records before the first line that does not fit. Registry
 * data passes through the hex helpers, since its raw bytes could include tabs or line ends.
 */
#include "install/install_journal.h"

#include <array>

#include "report/text_encoding.h"

namespace tarn {
namespace {

struct KindName {
    JournalRecord::Kind kind;
    const char* name;
    // How many of a to f the kind uses, counted from a: 4 for Key means a to d.
    int fields;
};

constexpr std::array<KindName, 9> kKinds = {{
    {JournalRecord::Kind::Begin, "begin", 2},
    {JournalRecord::Kind::Folder, "folder", 1},
    {JournalRecord::Kind::Temp, "temp", 1},
    {JournalRecord::Kind::File, "file", 1},
    {JournalRecord::Kind::NewFile, "new", 2},
    {JournalRecord::Kind::Aside, "aside", 2},
    {JournalRecord::Kind::Key, "key", 4},
    {JournalRecord::Kind::Value, "value", 6},
    {JournalRecord::Kind::Commit, "commit", 0},
}};

const KindName* Describe(JournalRecord::Kind kind) {
    for (const KindName& entry : kKinds) {
        if (entry.kind == kind) return &entry;
    }
    return nullptr;
}

const KindName* Describe(const std::string& name) {
    for (const KindName& entry : kKinds) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

// The index must be 0 to 5; the table's largest count, 6, keeps the loops within that.
std::wstring* Field(JournalRecord& record, int index) {
    std::wstring* fields[] = {&record.a, &record.b, &record.c, &record.d, &record.e, &record.f};
    return fields[index];
}

bool Unsafe(const std::wstring& text) {
    return text.find_first_of(L"\t\r\n") != std::wstring::npos;
}

std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        // Without a further tab, substr takes the rest of the line. "temp" followed by a tab gives
        // two parts, the second empty, so an empty field survives the round trip.
        parts.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
        if (tab == std::string::npos) return parts;
        start = tab + 1;
    }
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

}  // namespace

std::string EncodeJournalRecord(const JournalRecord& record) {
    const KindName* kind = Describe(record.kind);
    if (!kind) return {};
    // Field hands out a pointer that can be written through, which a const record cannot give.
    JournalRecord copy = record;
    std::string line = kind->name;
    for (int i = 0; i < kind->fields; ++i) {
        const std::wstring& field = *Field(copy, i);
        if (Unsafe(field)) return {};
        line += '\t';
        line += ToUtf8(field);
    }
    line += '\n';
    return line;
}

std::vector<JournalRecord> ParseJournal(const std::string& content) {
    std::vector<JournalRecord> records;
    size_t start = 0;
    for (;;) {
        const size_t end = content.find('\n', start);
        if (end == std::string::npos) return records;
        const std::vector<std::string> parts = SplitTabs(content.substr(start, end - start));
        const KindName* kind = Describe(parts[0]);
        if (!kind || static_cast<int>(parts.size()) != kind->fields + 1) return records;
        JournalRecord record;
        record.kind = kind->kind;
        for (int i = 0; i < kind->fields; ++i)
            *Field(record, i) = FromUtf8(parts[i + 1]);
        records.push_back(record);
        start = end + 1;
    }
}

std::wstring HexOf(const std::string& bytes) {
    static const wchar_t digits[] = L"0123456789abcdef";
    std::wstring hex;
    hex.reserve(bytes.size() * 2);
    // The bytes must be unsigned, or those from 0x80 up could give a negative index. 0x2F gives
    // digits 2 and 15, "2f".
    for (unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    return hex;
}

bool BytesOfHex(const std::wstring& hex, std::string& bytes) {
    if (hex.size() % 2 != 0) return false;
    std::string out;
    out.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
    }
    // Assigned only after the whole text was understood, so a bad digit leaves the caller's bytes
    // as they were.
    bytes = out;
    return true;
}

}  // namespace tarn
