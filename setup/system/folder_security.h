// Access rules the installer gives the folders it works in: built from
// SDDL texts and set through a handle on the folder itself.
#pragma once

#include <windows.h>

#include "system/handles.h"

namespace tarn {

// Owner Administrators; full control for SYSTEM and Administrators only,
// inherited by everything inside; nothing inherited from above.
extern const wchar_t kPrivateFolderSddl[];
// As Program Files: SYSTEM and Administrators full control, Users read and
// execute, inherited by everything inside; nothing inherited from above, so
// that a folder below one everybody may write to is not writable itself.
extern const wchar_t kProgramFolderSddl[];

struct LocalFreeTraits {
    using Handle = PSECURITY_DESCRIPTOR;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { ::LocalFree(h); }
};
using UniqueSecurityDescriptor = UniqueOwner<LocalFreeTraits>;

// The descriptor an SDDL text describes; empty when the text is not valid.
UniqueSecurityDescriptor SecurityDescriptorOf(const wchar_t* sddl);

// Gives the folder held by handle (opened with WRITE_DAC and WRITE_OWNER)
// the owner and protected DACL of sddl. False, with the system error, when
// the system refuses.
[[nodiscard]] bool SetFolderSecurity(HANDLE folder, const wchar_t* sddl, DWORD& error);

// Whether a folder whose access rules could not be set must stop the work:
// only where the file system keeps access rules at all (not FAT, exFAT, or
// a network share that does not keep them) and the folder is local; a
// network server may keep rules that a client cannot set.
bool FolderSecurityIsRequired(DWORD fileSystemFlags, bool remote);

}  // namespace tarn
