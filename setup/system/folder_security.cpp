/*
 * Turns SDDL texts into security descriptors and sets their owner and access rules on an open
 * folder. SetFolderSecurity parses its text through SecurityDescriptorOf, and
 * FolderSecurityIsRequired judges separately whether a failure has to count.
 */
#include "system/folder_security.h"

#include <sddl.h>

namespace tarn {

// O:BA names the owner, P keeps out entries from the parent folder, and OICI hands an entry on to
// files and subfolders.
const wchar_t kPrivateFolderSddl[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";
const wchar_t kProgramFolderSddl[] = L"O:BAD:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FRFX;;;BU)";

UniqueSecurityDescriptor SecurityDescriptorOf(const wchar_t* sddl) {
    UniqueSecurityDescriptor descriptor;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1,
                                                                descriptor.put(), nullptr)) {
        descriptor.reset();
    }
    return descriptor;
}

bool SetFolderSecurity(HANDLE folder, const wchar_t* sddl, DWORD& error) {
    const UniqueSecurityDescriptor descriptor = SecurityDescriptorOf(sddl);
    if (!descriptor) {
        // Read at once, since a later system call could replace the error.
        error = ::GetLastError();
        return false;
    }
    // A folder that somebody else made is theirs, and an owner may always
    // change the rules again: the owner changes too.
    const SECURITY_INFORMATION what = OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION |
                                      PROTECTED_DACL_SECURITY_INFORMATION;
    if (!::SetKernelObjectSecurity(folder, what, descriptor.get())) {
        error = ::GetLastError();
        return false;
    }
    return true;
}

// A local volume with FILE_PERSISTENT_ACLS gives true; the same flag on a remote one gives false.
bool FolderSecurityIsRequired(DWORD fileSystemFlags, bool remote) {
    return !remote && (fileSystemFlags & FILE_PERSISTENT_ACLS) != 0;
}

}  // namespace tarn
