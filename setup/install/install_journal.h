// The installation journal's records and their text form: one record per
// line, fields separated by tabs, UTF-8. Paths and registry names cannot
// hold tabs or line ends, so no escaping is needed; registry data is hex.
#pragma once

#include <string>
#include <vector>

namespace tarn {

struct JournalRecord {
    enum class Kind {
        Begin,    // a: installation folder, b: its backup folder
        Folder,   // a: a folder about to be created
        Temp,     // a: a file about to be written under a temporary name
        File,     // a: a file about to be put where none stood
        NewFile,  // a: a file about to be written as b and renamed to a (unless set aside after)
        Aside,    // a: a file about to be moved to b
        Key,      // a: root, b: view, c: key path, d: "1" when the key existed
        Value,    // a to c as Key, d: value name, e: type or "-" when absent, f: hex data
        Commit,   // the installation succeeded; nothing is to be undone
    };
    Kind kind = Kind::Begin;
    std::wstring a, b, c, d, e, f;

    bool operator==(const JournalRecord& other) const {
        return kind == other.kind && a == other.a && b == other.b && c == other.c && d == other.d &&
               e == other.e && f == other.f;
    }
};

// The record's line, line feed included; empty when a field holds a tab or
// a line end (such a change cannot be journalled, so it must not be made).
std::string EncodeJournalRecord(const JournalRecord& record);

// The records of a journal file's content, in order. Reading stops at the
// first line that is cut short (the process ended while writing it) or not
// understood: what follows it was never acted on with a record before it.
std::vector<JournalRecord> ParseJournal(const std::string& content);

// Registry data as hex digits and back; an odd or non-hex text gives false.
std::wstring HexOf(const std::string& bytes);
bool BytesOfHex(const std::wstring& hex, std::string& bytes);

}  // namespace tarn
