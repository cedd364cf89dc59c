/*
 * Decides whether a folder may be cleared, by path rules first and by its contents last.
 * SystemProtectedFolders gathers the places to refuse; CheckRegisteredFolder expands the given
 * path, passes it to CheckFolderPath, and looks for product files only when that allows it. The
 * two functions at the end reduce the verdict to a yes or no, or to the folder text itself.
 * Protected folders that could not be found are stored as empty texts, and the comparisons skip
 * them.
 */
#include "system/registered_folder_guard.h"

#include <windows.h>

#include <shlobj.h>

#include <array>
#include <pugixml.hpp>

#include "system/file_presence.h"
#include "system/handles.h"
#include "system/path_text.h"

namespace tarn {
namespace {

bool IsLetter(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z');
}

// The folder itself does not count as inside: "C:\Windows" is shorter than the base "C:\Windows\".
// Callers therefore test equality separately.
bool IsInside(const std::wstring& path, const std::wstring& folder) {
    const std::wstring base = WithTrailingBackslash(folder);
    return path.size() >= base.size() && SamePath(path.substr(0, base.size()), base);
}

bool HasDotComponent(const std::wstring& path) {
    // The added backslashes let one search also catch a first or last component: "C:\a\.." becomes
    // "\C:\a\..\". A name such as "a..b" does not match.
    const std::wstring wrapped = L"\\" + path + L"\\";
    return wrapped.find(L"\\..\\") != std::wstring::npos ||
           wrapped.find(L"\\.\\") != std::wstring::npos;
}

std::wstring ShellFolder(int csidl) {
    std::array<wchar_t, MAX_PATH> buffer{};
    if (FAILED(::SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buffer.data()))) {
        return {};
    }
    return buffer.data();
}

std::wstring Downloads() {
    PWSTR path = nullptr;
    std::wstring result;
    // The text is copied before the buffer is freed. The free below runs after a failure too,
    // where a null pointer does no harm.
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_Downloads, 0, nullptr, &path))) result = path;
    ::CoTaskMemFree(path);
    return result;
}

std::wstring Environment(const wchar_t* name) {
    std::array<wchar_t, MAX_PATH> buffer{};
    DWORD length = ::GetEnvironmentVariableW(name, buffer.data(), MAX_PATH);
    // When the buffer is too small the call returns the size it needs, so a length of MAX_PATH or
    // more means no usable value was written.
    return length > 0 && length < MAX_PATH ? std::wstring(buffer.data(), length) : std::wstring();
}

std::wstring FullLongPath(const std::wstring& path) {
    std::array<wchar_t, MAX_PATH> full{};
    DWORD length = ::GetFullPathNameW(path.c_str(), MAX_PATH, full.data(), nullptr);
    if (length == 0 || length >= MAX_PATH) return {};
    // Short names ("PROGRA~1") would slip past the comparisons.
    std::array<wchar_t, MAX_PATH> longForm{};
    length = ::GetLongPathNameW(full.data(), longForm.data(), MAX_PATH);
    // GetLongPathNameW fails for a path that does not exist; the full form is then used as it is.
    return length > 0 && length < MAX_PATH ? std::wstring(longForm.data(), length)
                                           : std::wstring(full.data());
}

bool HoldsProductFiles(const std::wstring& folder) {
    const std::wstring program = JoinPath(folder, L"TarnTools.exe");
    if (FileExists(program)) return true;
    pugi::xml_document manifest;
    if (!manifest.load_file(JoinPath(folder, L"Uninstall.xml").c_str())) return false;
    // A missing node yields an empty one in pugixml, so the chain needs no checks between its
    // steps. The file counts only with an "Internal" element under the "Uninstall" root.
    return manifest.child(L"Uninstall").child(L"Internal");
}

}  // namespace

ProtectedFolders SystemProtectedFolders() {
    ProtectedFolders folders;
    folders.windowsDir = ShellFolder(CSIDL_WINDOWS);
    const std::wstring profile = ShellFolder(CSIDL_PROFILE);
    const size_t split = WithoutTrailingBackslash(profile).find_last_of(L'\\');
    // The parent of the current profile stands for all profiles: "C:\Users\me" splits at index 8
    // and gives "C:\Users".
    if (split != std::wstring::npos) folders.usersRoot = profile.substr(0, split);
    const int csidls[] = {
        CSIDL_PROFILE,
        CSIDL_DESKTOPDIRECTORY,
        CSIDL_PERSONAL,
        CSIDL_MYMUSIC,
        CSIDL_MYPICTURES,
        CSIDL_MYVIDEO,
        CSIDL_APPDATA,
        CSIDL_LOCAL_APPDATA,
        CSIDL_PROGRAMS,
        CSIDL_STARTMENU,
        CSIDL_STARTUP,
        CSIDL_FAVORITES,
        CSIDL_TEMPLATES,
        CSIDL_SENDTO,
        CSIDL_RECENT,
        CSIDL_COMMON_DESKTOPDIRECTORY,
        CSIDL_COMMON_DOCUMENTS,
        CSIDL_COMMON_PROGRAMS,
        CSIDL_COMMON_STARTMENU,
        CSIDL_COMMON_STARTUP,
        CSIDL_COMMON_APPDATA,
        CSIDL_PROGRAM_FILES,
        CSIDL_PROGRAM_FILESX86,
        CSIDL_PROGRAM_FILES_COMMON,
        CSIDL_PROGRAM_FILES_COMMONX86,
    };
    for (int csidl : csidls)
        folders.exactFolders.push_back(ShellFolder(csidl));
    // A 32-bit process is told "Program Files (x86)" for both program-files
    // folders, and its common files for both common-files folders; only these
    // variables name the 64-bit ones.
    folders.exactFolders.push_back(Environment(L"ProgramW6432"));
    folders.exactFolders.push_back(Environment(L"ProgramFiles"));
    folders.exactFolders.push_back(Environment(L"CommonProgramW6432"));
    folders.exactFolders.push_back(Downloads());
    folders.exactFolders.push_back(SystemTempFolder());
    return folders;
}

// The first matching rule gives the verdict. Forward slashes and dot components are refused rather
// than resolved, because the comparisons below are plain text.
FolderVerdict CheckFolderPath(const std::wstring& folder,
                              const ProtectedFolders& protectedFolders) {
    if (folder.size() < 3 || !IsLetter(folder[0]) || folder[1] != L':' || folder[2] != L'\\' ||
        HasDotComponent(folder) || folder.find(L'/') != std::wstring::npos) {
        return FolderVerdict::NotAbsoluteLocal;
    }
    const std::wstring path = WithoutTrailingBackslash(folder);
    // "C:\" has lost its backslash by now and is the two characters "C:".
    if (path.size() <= 2) return FolderVerdict::DriveRoot;
    if (!protectedFolders.windowsDir.empty() &&
        (SamePath(path, WithoutTrailingBackslash(protectedFolders.windowsDir)) ||
         IsInside(path, protectedFolders.windowsDir))) {
        return FolderVerdict::WindowsFolder;
    }
    const std::wstring& users = protectedFolders.usersRoot;
    if (!users.empty()) {
        if (SamePath(path, WithoutTrailingBackslash(users))) return FolderVerdict::UserProfile;
        // With "C:\Users" the search starts at index 9. "C:\Users\me" has no further backslash and
        // is refused as a profile; "C:\Users\me\App" has one at 11 and goes on to the exact list.
        if (IsInside(path, users) &&
            path.find(L'\\', WithTrailingBackslash(users).size()) == std::wstring::npos) {
            return FolderVerdict::UserProfile;
        }
    }
    // Only the listed folders themselves are refused here, so a product folder below Program Files
    // can still pass.
    for (const std::wstring& exact : protectedFolders.exactFolders) {
        if (!exact.empty() && SamePath(path, WithoutTrailingBackslash(exact))) {
            return FolderVerdict::ProtectedRoot;
        }
    }
    return FolderVerdict::Allowed;
}

FolderVerdict CheckRegisteredFolder(const std::wstring& folder,
                                    const ProtectedFolders& protectedFolders) {
    // Only plain local drive paths: no device, UNC or relative forms.
    if (folder.size() < 3 || !IsLetter(folder[0]) || folder[1] != L':' ||
        (folder[2] != L'\\' && folder[2] != L'/')) {
        return FolderVerdict::NotAbsoluteLocal;
    }
    // GetDriveTypeW expects a root with its trailing backslash. Mapped network drives look like
    // local paths and are told apart only by this call.
    const std::wstring root = folder.substr(0, 2) + L"\\";
    const UINT driveType = ::GetDriveTypeW(root.c_str());
    if (driveType == DRIVE_REMOTE || driveType == DRIVE_NO_ROOT_DIR) {
        return FolderVerdict::NotAbsoluteLocal;
    }
    const std::wstring full = FullLongPath(folder);
    if (full.empty()) return FolderVerdict::NotAbsoluteLocal;
    // The rules must see the expanded path: dots, forward slashes and short names in the
    // registered text are resolved by now where the system could do so.
    const FolderVerdict verdict = CheckFolderPath(full, protectedFolders);
    if (verdict != FolderVerdict::Allowed) return verdict;
    return HoldsProductFiles(full) ? FolderVerdict::Allowed : FolderVerdict::NotProductFolder;
}

bool IsRegisteredFolderSafeToClear(const std::wstring& folder,
                                   const ProtectedFolders& protectedFolders) {
    return CheckRegisteredFolder(folder, protectedFolders) == FolderVerdict::Allowed;
}

std::wstring TrustedRegisteredFolder(const std::wstring& folder,
                                     const ProtectedFolders& protectedFolders) {
    if (folder.empty() || !IsRegisteredFolderSafeToClear(folder, protectedFolders)) return {};
    // The caller gets its own text back, not the full long form that was checked.
    return folder;
}

}  // namespace tarn
