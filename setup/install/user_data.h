// The user's data across installations: the hand-over of the chosen
// user-data folder to the product, and the items and settings carried over
// from an earlier generation through a staging folder.
#pragma once

#include <string>

namespace tarn {

// Writes "temp_userdata.txt" in the installation folder: UTF-16LE with a
// byte-order mark, the user-data folder and no line end. Skipped when the
// file cannot be created.
void WriteUserDataHandoff(const std::wstring& installDir, const std::wstring& userDataDir);

// The staging folder of earlier generations' user data in privateFolder,
// a folder only administrators can write (never the user's temp folder,
// where any program of the user could plant data or a link).
std::wstring UserDataStagingFolder(const std::wstring& privateFolder);

// Copies an earlier generation's user data into "TarnToolV9" in privateFolder
// and returns that staging folder; empty, copying nothing, without a
// private folder. What is staged already is kept.
std::wstring StageUserData(const std::wstring& oldInstallDir, const std::wstring& privateFolder);

// Copies the staged items into the installation folder, adding only what
// is missing there; the two carried settings replace the payload's.
void RestoreUserData(const std::wstring& stagingDir, const std::wstring& installDir);

// The copy rules shared by staging and restoring: never overwrites a file,
// copies only the top-level print templates, carries "Flash"/"cachepath"
// and "Skin2"/"index" when they are not empty. Nothing when a folder is "".
void CopyUserData(const std::wstring& source, const std::wstring& destination);

}  // namespace tarn
