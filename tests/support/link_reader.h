// Reads a shell link back the way the shell sees it, for tests.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <cstdint>
#include <string>

#include "system/handles.h"

namespace tarn::testing_links {

struct LinkFields {
    bool loaded = false;
    std::wstring target;
    std::wstring workingFolder;
    std::wstring description;
    // From the file header: Wine's GetShowCmd answers 1 after any load.
    std::int32_t showCommand = -1;
};

// The show command stored at offset 0x3C of the link header; -1 when the
// file is shorter or cannot be read.
inline std::int32_t HeaderShowCommand(const std::wstring& path) {
    UniqueFile file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return -1;
    unsigned char header[0x40] = {};
    DWORD read = 0;
    if (!::ReadFile(file.get(), header, sizeof(header), &read, nullptr) || read < sizeof(header)) {
        return -1;
    }
    return static_cast<std::int32_t>(header[0x3C] | header[0x3D] << 8 | header[0x3E] << 16 |
                                     static_cast<std::uint32_t>(header[0x3F]) << 24);
}

// Loads the link at path; COM must be initialised on the calling thread.
inline LinkFields ReadLink(const std::wstring& path) {
    LinkFields fields;
    ComPtr<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                  link.put_void()))) {
        return fields;
    }
    ComPtr<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.put_void()))) return fields;
    if (FAILED(file->Load(path.c_str(), STGM_READ))) return fields;
    fields.loaded = true;
    wchar_t text[INFOTIPSIZE] = {};
    if (SUCCEEDED(link->GetPath(text, MAX_PATH, nullptr, SLGP_RAWPATH))) fields.target = text;
    text[0] = 0;
    if (SUCCEEDED(link->GetWorkingDirectory(text, MAX_PATH))) fields.workingFolder = text;
    text[0] = 0;
    if (SUCCEEDED(link->GetDescription(text, INFOTIPSIZE))) fields.description = text;
    fields.showCommand = HeaderShowCommand(path);
    return fields;
}

}  // namespace tarn::testing_links
