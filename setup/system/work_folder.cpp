#include "system/work_folder.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>

#include "install/folder_tree.h"
#include "system/handles.h"
#include "system/path_text.h"

namespace tarn {
namespace {

// Owner Administrators; full control for SYSTEM and Administrators only,
// inherited by everything inside; nothing inherited from above.
constexpr wchar_t kPrivateFolderSddl[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

struct LocalFreeTraits {
    using Handle = PSECURITY_DESCRIPTOR;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::LocalFree(h); }
};
using UniqueSecurityDescriptor = UniqueOwner<LocalFreeTraits>;

UniqueSecurityDescriptor PrivateDescriptor() {
    UniqueSecurityDescriptor descriptor;
    ::ConvertStringSecurityDescriptorToSecurityDescriptorW(kPrivateFolderSddl, SDDL_REVISION_1,
                                                           descriptor.put(), nullptr);
    return descriptor;
}

bool OwnedByAdministrators(const std::wstring& folder) {
    PSID owner = nullptr;
    UniqueSecurityDescriptor descriptor;
    if (::GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner,
                                nullptr, nullptr, nullptr, descriptor.put()) != ERROR_SUCCESS ||
        !owner) {
        return false;
    }
    return ::IsWellKnownSid(owner, WinBuiltinAdministratorsSid) ||
           ::IsWellKnownSid(owner, WinLocalSystemSid);
}

bool ApplyPrivateAcl(const std::wstring& folder, PSECURITY_DESCRIPTOR descriptor) {
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    PSID owner = nullptr;
    if (!::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !present ||
        !::GetSecurityDescriptorOwner(descriptor, &owner, &defaulted)) {
        return false;
    }
    std::wstring path = folder;
    return ::SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT,
                                   OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                       PROTECTED_DACL_SECURITY_INFORMATION,
                                   owner, nullptr, dacl, nullptr) == ERROR_SUCCESS;
}

bool IsPlainFolder(const std::wstring& folder) {
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::wstring WorkFolderPath() {
    wchar_t common[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT,
                                  common))) {
        return {};
    }
    return JoinPath(common, L"TarnTools9Setup");
}

}  // namespace

std::wstring ExistingSetupWorkFolder() {
    const std::wstring folder = WorkFolderPath();
    if (folder.empty() || ::GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
        return {};
    }
    return SetupWorkFolder();
}

std::wstring SetupWorkFolder() {
    const std::wstring folder = WorkFolderPath();
    if (folder.empty()) return {};
    UniqueSecurityDescriptor descriptor = PrivateDescriptor();
    if (!descriptor) return {};
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.get(), FALSE};
    if (::CreateDirectoryW(folder.c_str(), &attributes)) return folder + L'\\';
    if (::GetLastError() != ERROR_ALREADY_EXISTS) return {};
    if (IsPlainFolder(folder) && OwnedByAdministrators(folder)) {
        return ApplyPrivateAcl(folder, descriptor.get()) ? folder + L'\\' : std::wstring();
    }
    // Made by someone else: nothing in it can be trusted. A link is removed
    // as a link, never followed.
    DeleteFolderTree(folder);
    ::RemoveDirectoryW(folder.c_str());
    if (!::CreateDirectoryW(folder.c_str(), &attributes)) return {};
    return folder + L'\\';
}

}  // namespace tarn
