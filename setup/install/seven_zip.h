// Our small wrapper over the 7z reader: an archive read through an open
// file handle, extracted item by item with a listener told of every step.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {

// Told of each step of an extraction, on the extracting thread. The base
// answers accept everything and ignore the rest.
class ProgressCallback {
public:
    virtual ~ProgressCallback() = default;
    // Number of items (files and folders). True asks for OnItemList.
    virtual bool OnItemCount(std::uint32_t count) {
        (void)count;
        return false;
    }
    virtual bool OnItemList(const std::vector<std::wstring>& names,
                            const std::vector<std::uint64_t>& sizes) {
        (void)names;
        (void)sizes;
        return true;
    }
    virtual void OnTotal(const std::wstring& archivePath, std::uint64_t totalBytes) {
        (void)archivePath;
        (void)totalBytes;
    }
    virtual void OnRatio(std::uint64_t bytesRead, std::uint64_t bytesWritten) {
        (void)bytesRead;
        (void)bytesWritten;
    }
    virtual void OnItemDone(const std::wstring& itemPath, std::uint64_t bytes) {
        (void)itemPath;
        (void)bytes;
    }
    virtual void OnArchiveDone(const std::wstring& archivePath) { (void)archivePath; }
    // Before anything is written for the item; false stops the extraction.
    virtual bool OnItemStart(const std::wstring& folder, const std::wstring& itemPath,
                             bool isFolder) {
        (void)folder;
        (void)itemPath;
        (void)isFolder;
        return true;
    }
    // After the item is written; false fails the extraction.
    virtual bool OnItemCheck(const std::wstring& itemPath, std::uint64_t bytes) {
        (void)itemPath;
        (void)bytes;
        return true;
    }
    virtual void OnItemSetAside(const std::wstring& itemPath) { (void)itemPath; }
};

}  // namespace tarn
