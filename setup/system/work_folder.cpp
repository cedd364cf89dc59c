/*
 * Makes private folders under the common application data and finds them again in later runs
 * through a registry value. The work folder and the staging folder share the same helpers and
 * differ only in the value that records them. Creation makes the folder first and records it
 * second; reading checks the recorded name and the folder's attributes before handing the path
 * out. RemoveDirectoryW removes only an empty folder, so callers have to clear the contents before
 * forgetting one.
 */
#include "system/work_folder.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <cwctype>

#include "system/folder_security.h"
#include "system/handles.h"
#include "system/path_text.h"

namespace tarn {
namespace {

constexpr wchar_t kFolderPrefix[] = L"TarnTools9Setup-";
// One place for both builds: the 64-bit view on 64-bit Windows.
constexpr wchar_t kRecordKey[] = L"SOFTWARE\\TarnTools9Setup";
constexpr wchar_t kWorkRecord[] = L"WorkFolder";
constexpr wchar_t kStagingRecord[] = L"StagingFolder";
constexpr REGSAM kRecordView = KEY_WOW64_64KEY;
// The length StringFromGUID2 writes without its null: 32 hexadecimal digits, 4 dashes and 2
// braces.
constexpr size_t kGuidChars = 38;

std::wstring CommonAppData() {
    wchar_t common[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                  common))) {
        // Both users treat the empty result as a failure: NewPrivateFolder gives up and
        // IsWorkFolderName refuses every name.
        return {};
    }
    return WithTrailingBackslash(common);
}

bool IsGuidText(const std::wstring& text) {
    if (text.size() != kGuidChars || text.front() != L'{' || text.back() != L'}') return false;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        const wchar_t c = text[i];
        // Groups of 8, 4, 4, 4 and 12 digits follow the brace at index 0, so the first dash is at
        // 1 + 8 = 9 and the others at 14, 19 and 24.
        const bool dash = i == 9 || i == 14 || i == 19 || i == 24;
        if (dash ? c != L'-' : !std::iswxdigit(c)) return false;
    }
    return true;
}

bool Record(const wchar_t* name, const std::wstring& folder) {
    UniqueHkey key;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, kRecordKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE | kRecordView, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS) {
        return false;
    }
    // The registry counts bytes and wants the null included: 70 characters give 71 * 2 = 142.
    const DWORD bytes = static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t));
    return ::RegSetValueExW(key.get(), name, 0, REG_SZ,
                            reinterpret_cast<const BYTE*>(folder.c_str()), bytes) == ERROR_SUCCESS;
}

std::wstring Recorded(const wchar_t* name) {
    UniqueHkey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRecordKey, 0, KEY_QUERY_VALUE | kRecordView,
                        key.put()) != ERROR_SUCCESS) {
        return {};
    }
    wchar_t text[MAX_PATH] = {};
    // One character is held back, so the zeroed last element still ends the text when the stored
    // value has no null. A value too long for the rest makes the query fail and counts as no
    // record.
    DWORD type = 0, bytes = sizeof(text) - sizeof(wchar_t);
    if (::RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(text),
                           &bytes) != ERROR_SUCCESS ||
        type != REG_SZ) {
        return {};
    }
    return text;
}

// The key goes with its last value.
void DeleteRecord(const wchar_t* name) {
    UniqueHkey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kRecordKey, 0, KEY_ALL_ACCESS | kRecordView,
                        key.put()) != ERROR_SUCCESS) {
        return;
    }
    ::RegDeleteValueW(key.get(), name);
    // The other folder's record may still be in the key, which then has to stay.
    DWORD values = 0, subkeys = 0;
    if (::RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                           &values, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
        values != 0 || subkeys != 0) {
        return;
    }
    // Closed before the deletion below, since a deleted key lingers until its last handle is
    // closed.
    key.reset();
    UniqueHkey software;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE", 0, KEY_ALL_ACCESS | kRecordView,
                        software.put()) == ERROR_SUCCESS) {
        ::RegDeleteKeyExW(software.get(), L"TarnTools9Setup", kRecordView, 0);
    }
}

std::wstring NewPrivateFolder(const wchar_t* record) {
    const std::wstring common = CommonAppData();
    GUID guid = {};
    wchar_t guidText[kGuidChars + 1] = {};
    if (common.empty() || FAILED(::CoCreateGuid(&guid)) ||
        ::StringFromGUID2(guid, guidText, kGuidChars + 1) == 0) {
        return {};
    }
    const std::wstring folder = common + kFolderPrefix + guidText + L'\\';
    const UniqueSecurityDescriptor descriptor = SecurityDescriptorOf(kPrivateFolderSddl);
    if (!descriptor) return {};
    // Passing the descriptor to the creating call puts the ACL in place from the start, with no
    // moment under inherited rights.
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.get(), FALSE};
    // A folder of that name made by anyone else makes this fail: the name is
    // new, so nobody can have prepared it.
    if (!::CreateDirectoryW(folder.c_str(), &attributes)) return {};
    // A folder without a record could not be found by a later run, so it is taken away while still
    // empty.
    if (!Record(record, folder)) {
        ::RemoveDirectoryW(folder.c_str());
        return {};
    }
    return folder;
}

std::wstring RecordedPrivateFolder(const wchar_t* record) {
    const std::wstring folder = Recorded(record);
    // An empty record fails the length test in here, so a missing value needs no check of its own.
    if (!IsWorkFolderName(folder, CommonAppData())) return {};
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    // A junction or symbolic link is refused because work done in it would land in another place.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        return {};
    }
    return folder;
}

}  // namespace

bool IsWorkFolderName(const std::wstring& text, const std::wstring& commonAppData) {
    // The exact length keeps both substr calls in range and leaves no room for a subfolder. With
    // "C:\ProgramData\" the prefix is 15 + 16 = 31 characters and the whole name 31 + 38 + 1 = 70.
    const size_t prefix = commonAppData.size() + std::wstring(kFolderPrefix).size();
    if (commonAppData.empty() || text.size() != prefix + kGuidChars + 1 || text.back() != L'\\') {
        return false;
    }
    return SamePath(text.substr(0, prefix), commonAppData + kFolderPrefix) &&
           IsGuidText(text.substr(prefix, kGuidChars));
}

std::wstring NewSetupWorkFolder() {
    return NewPrivateFolder(kWorkRecord);
}

std::wstring RecordedSetupWorkFolder() {
    return RecordedPrivateFolder(kWorkRecord);
}

void ForgetSetupWorkFolder(const std::wstring& folder) {
    if (!folder.empty()) ::RemoveDirectoryW(folder.c_str());
    // A record that names a different folder is kept; an empty argument drops whatever is
    // recorded.
    if (folder.empty() || SamePath(Recorded(kWorkRecord), folder)) DeleteRecord(kWorkRecord);
}

std::wstring RecordedStagingFolder() {
    return RecordedPrivateFolder(kStagingRecord);
}

std::wstring StagingFolder() {
    const std::wstring recorded = RecordedStagingFolder();
    return recorded.empty() ? NewPrivateFolder(kStagingRecord) : recorded;
}

void ForgetStagingFolder() {
    // A record that fails the checks gives an empty path here, so no folder is touched, but the
    // record is still deleted.
    const std::wstring folder = RecordedStagingFolder();
    if (!folder.empty()) ::RemoveDirectoryW(folder.c_str());
    DeleteRecord(kStagingRecord);
}

}  // namespace tarn
