// The installer's own folder for what must outlive a run (the installation
// journal): machine-wide, and writable by Administrators and SYSTEM only, so
// that no ordinary program can plant a journal for the elevated installer to
// act on.
#pragma once

#include <string>

namespace tarn {

// "<common application data>\TarnTools9Setup\", made with a protected ACL
// when missing. An existing folder is used only when it is no link and
// Administrators or SYSTEM own it; its ACL is then set again. A folder that
// fails that test is emptied and made anew. Empty when there is none.
std::wstring SetupWorkFolder();

// The same folder when it is there already (and passes the same test), for
// looking into it without leaving a folder behind; empty otherwise.
std::wstring ExistingSetupWorkFolder();

}  // namespace tarn
