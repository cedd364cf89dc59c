// The archives and their source folders that make_extract_fixtures.sh packs
// beside the test program at build time, and a listener that writes down
// every event of an extraction.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "install/seven_zip.h"

namespace tarn::testing_support {

// A file or folder of the fixtures, e.g. "tree.7z" or "tree\\readme.txt".
inline std::wstring ExtractFixture(const std::wstring& name) {
    wchar_t module[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring program = module;
    return program.substr(0, program.find_last_of(L'\\') + 1) + L"extract-fixtures\\" + name;
}

// Opens a file as the worker holds its payload copy.
inline UniqueFile OpenForExtraction(const std::wstring& path) {
    return UniqueFile(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

class RecordingListener : public ProgressCallback {
public:
    bool OnItemCount(std::uint32_t count) override {
        events.push_back(L"count " + std::to_wstring(count));
        return false;
    }
    void OnTotal(const std::wstring&, std::uint64_t totalBytes) override {
        events.push_back(L"total " + std::to_wstring(totalBytes));
    }
    bool OnItemStart(const std::wstring& folder, const std::wstring& itemPath,
                     bool isFolder) override {
        events.push_back(L"start " + itemPath);
        folders.push_back(folder);
        started.push_back(itemPath);
        (isFolder ? startedFolders : startedFiles).push_back(itemPath);
        return stopAt < 0 || static_cast<int>(started.size()) < stopAt;
    }
    bool OnItemCheck(const std::wstring& itemPath, std::uint64_t bytes) override {
        events.push_back(L"check " + itemPath + L" " + std::to_wstring(bytes));
        return itemPath != refuseCheckOf;
    }
    void OnItemDone(const std::wstring& itemPath, std::uint64_t) override {
        events.push_back(L"done " + itemPath);
    }
    void OnArchiveDone(const std::wstring&) override { events.push_back(L"archive done"); }

    // OnItemStart answers false from this item on (1-based); -1: never.
    int stopAt = -1;
    std::wstring refuseCheckOf;
    std::vector<std::wstring> events;
    std::vector<std::wstring> folders;
    std::vector<std::wstring> started;
    std::vector<std::wstring> startedFiles;
    std::vector<std::wstring> startedFolders;
};

}  // namespace tarn::testing_support
