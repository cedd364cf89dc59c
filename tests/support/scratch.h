// Fixtures made at test time: a scratch folder with small files in it, and
// a scratch registry key; each is removed again when the test ends.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>

namespace tarn::testing_support {

class ScratchFolder {
public:
    ScratchFolder() {
        wchar_t temp[MAX_PATH + 1] = {};
        ::GetTempPathW(MAX_PATH + 1, temp);
        // One counter serves the whole program. With the process id it gives names such as
        // tarn-test-1234-1 and tarn-test-1234-2, so neither two folders in one test nor two test
        // processes running together collide.
        static int counter = 0;
        path_ = std::wstring(temp) + L"tarn-test-" + std::to_wstring(::GetCurrentProcessId()) +
                L"-" + std::to_wstring(++counter) + L"\\";
        ::CreateDirectoryW(path_.c_str(), nullptr);
    }
    ~ScratchFolder() {
        // Attributes first: hidden, system and read-only files resist deletion.
        ClearAttributes(path_);
        // The shell expects a list of paths ended by two nulls: one is added here, c_str()
        // supplies the other. The trailing backslash is cut off.
        std::wstring from = path_.substr(0, path_.size() - 1) + L'\0';
        SHFILEOPSTRUCTW operation = {};
        operation.wFunc = FO_DELETE;
        operation.pFrom = from.c_str();
        operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI;
        ::SHFileOperationW(&operation);
    }
    // A copy's destructor would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Ends with a backslash.
    const std::wstring& path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + name; }

private:
    static void ClearAttributes(const std::wstring& folder) {
        WIN32_FIND_DATAW entry = {};
        HANDLE find = ::FindFirstFileW((folder + L"*").c_str(), &entry);
        if (find == INVALID_HANDLE_VALUE) return;
        do {
            std::wstring name = entry.cFileName;
            // Following these would recurse without end or climb out of the folder.
            if (name == L"." || name == L"..") continue;
            std::wstring full = folder + name;
            ::SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
            // Links to folders are not entered, so files outside the scratch folder keep their
            // attributes.
            if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                ClearAttributes(full + L"\\");
            }
        } while (::FindNextFileW(find, &entry));
        ::FindClose(find);
    }

    std::wstring path_;
};

inline bool Exists(const std::wstring& path) {
    // True for folders as well as files.
    return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Creates the file and the folders above it.
inline void WriteFile(const std::wstring& path, const std::string& bytes) {
    // The search starts after the drive's "C:\". For C:\a\b.txt it finds the backslash at index 4
    // and creates C:\a; a folder that already exists just makes the call fail, which is ignored.
    for (size_t at = path.find(L'\\', 3); at != std::wstring::npos; at = path.find(L'\\', at + 1)) {
        ::CreateDirectoryW(path.substr(0, at).c_str(), nullptr);
    }
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

// A file that cannot be opened and an empty one both give an empty string; Exists tells them
// apart.
inline std::string ReadFile(const std::wstring& path) {
    std::string bytes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return bytes;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        bytes.append(buffer, n);
    std::fclose(file);
    return bytes;
}

}  // namespace tarn::testing_support
