/*
 * Carries user data in two hops, old installation to staging folder and staging folder to new
 * installation, with CopyUserData doing the work of both. Each hop creates the subfolders first,
 * because the file copy does not make them. Files and settings follow opposite rules: a file
 * already at the destination stays, while a non-empty setting from the source overwrites. The
 * hand-off file is written separately and takes no part in the copying.
 */
#include "install/user_data.h"

#include <windows.h>

#include <array>

#include "app/installer_config.h"
#include "install/folder_tree.h"
#include "system/handles.h"
#include "system/path_text.h"

namespace tarn {
namespace {

constexpr const wchar_t* kUserDataFiles[] = {
    L"itunesbk.cfg",
    L"ipaCertificate.lst",
    L"data.db",
    L"\\cache\\ToolBoxSetting.json",
    L"\\cache\\binds.cfg",
    L"\\cache\\C40NFM53G5N0.txt",
};
constexpr wchar_t kPrintTemplates[] = L"\\files\\PrintTemplate\\";

struct CarriedSetting {
    const wchar_t* section;
    const wchar_t* key;
};
constexpr CarriedSetting kCarriedSettings[] = {{L"Flash", L"cachepath"}, {L"Skin2", L"index"}};

void CreateUserDataFolders(const std::wstring& folder) {
    for (const wchar_t* sub : {L"cache", L"files", L"files\\PrintTemplate"}) {
        CreateFolderTree(JoinPath(folder, sub));
    }
}

void CopyIfAbsent(const std::wstring& from, const std::wstring& to) {
    // Failing when the target exists keeps what is there; a missing source
    // fails as well, and either failure is of no consequence.
    ::CopyFileW(from.c_str(), to.c_str(), TRUE);
}

void CopyPrintTemplates(const std::wstring& source, const std::wstring& destination) {
    const std::wstring from = JoinPath(source, kPrintTemplates);
    const std::wstring to = JoinPath(destination, kPrintTemplates);
    WIN32_FIND_DATAW entry = {};
    UniqueFind find(::FindFirstFileW((from + L"*.txt").c_str(), &entry));
    if (!find) return;
    // FindFirstFileW has already filled entry with the first match, so the loop tests at its end.
    do {
        // A folder can match *.txt too, and CopyFileW cannot copy one; continue still goes through
        // the FindNextFileW in the loop condition.
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        CopyIfAbsent(from + entry.cFileName, to + entry.cFileName);
    } while (::FindNextFileW(find.get(), &entry));
}

void CarrySettings(const std::wstring& source, const std::wstring& destination) {
    const std::wstring& name = Config().settingsFileName;
    const std::wstring from = JoinPath(source, name);
    const std::wstring to = JoinPath(destination, name);
    for (const CarriedSetting& setting : kCarriedSettings) {
        // A missing file, section or key reads as the empty default and so leaves the
        // destination's value alone; a value of more than 259 characters is carried cut to that
        // length.
        std::array<wchar_t, 260> value{};
        ::GetPrivateProfileStringW(setting.section, setting.key, L"", value.data(),
                                   static_cast<DWORD>(value.size()), from.c_str());
        if (value[0] != 0) {
            ::WritePrivateProfileStringW(setting.section, setting.key, value.data(), to.c_str());
        }
    }
}

}  // namespace

void WriteUserDataHandoff(const std::wstring& installDir, const std::wstring& userDataDir) {
    const std::wstring path = JoinPath(installDir, Config().userDataHandoffName);
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    // The mark is one wchar_t, so the folder C:\D takes 2 + 4 * 2 = 10 bytes; the terminating null
    // is not written.
    std::wstring content = L"\uFEFF" + userDataDir;
    DWORD written = 0;
    ::WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size() * sizeof(wchar_t)),
                &written, nullptr);
}

std::wstring UserDataStagingFolder(const std::wstring& privateFolder) {
    return JoinPath(privateFolder, L"TarnToolV9\\");
}

// When several sources are staged in turn, the first to supply a file wins, but the last with a
// non-empty setting does.
std::wstring StageUserData(const std::wstring& oldInstallDir, const std::wstring& privateFolder) {
    if (privateFolder.empty()) return {};
    const std::wstring staging = UserDataStagingFolder(privateFolder);
    CreateFolderTree(staging);
    CreateUserDataFolders(staging);
    CopyUserData(oldInstallDir, staging);
    return staging;
}

void RestoreUserData(const std::wstring& stagingDir, const std::wstring& installDir) {
    CreateUserDataFolders(installDir);
    CopyUserData(stagingDir, installDir);
}

void CopyUserData(const std::wstring& source, const std::wstring& destination) {
    if (source.empty() || destination.empty()) return;
    for (const wchar_t* item : kUserDataFiles) {
        CopyIfAbsent(JoinPath(source, item), JoinPath(destination, item));
    }
    CopyPrintTemplates(source, destination);
    CarrySettings(source, destination);
}

}  // namespace tarn
