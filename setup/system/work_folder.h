// The folder of one installation's journal and payload copy. Its name is new for every
// installation and recorded where only administrators can write (the
// machine's registry), so that no ordinary program can make the folder
// first or plant a journal for the elevated installer to act on.
#pragma once

#include <string>

namespace tarn {

// Whether text names a work folder as this installer makes them: directly
// in commonAppData (ending with a backslash), "TarnTools9Setup-" followed by
// a braced GUID, ending with a backslash.
bool IsWorkFolderName(const std::wstring& text, const std::wstring& commonAppData);

// Makes "<common application data>\TarnTools9Setup-{GUID}\" with an ACL
// that lets only Administrators and SYSTEM in, and records it. Empty when
// either fails (the folder is then removed again).
std::wstring NewSetupWorkFolder();

// The work folder an earlier run recorded and left, when it is one of ours
// and no link; empty otherwise.
std::wstring RecordedSetupWorkFolder();

// Removes the folder (once it is empty) and its record.
void ForgetSetupWorkFolder(const std::wstring& folder);

// The private folder, made and recorded the same way, that holds earlier
// generations' user data from their removal until an installation has
// restored it, across runs: the one recorded, or a new one. Empty when
// none can be made.
std::wstring StagingFolder();
// The recorded one only, when it is one of ours and no link.
std::wstring RecordedStagingFolder();
// Removes the recorded staging folder (once it is empty) and its record.
void ForgetStagingFolder();

}  // namespace tarn
