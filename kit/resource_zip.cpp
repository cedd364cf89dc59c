/*
 * Finds a resource by name in a zip archive held in memory, read through libarchive, and falls
 * back to a file on disk. The two setters store the archive's address and the folder in one
 * process-wide State, which ReadResourceFile consults at each call, so they have to run before the
 * first lookup. Nothing is cached: a lookup opens the archive afresh and walks its entries until a
 * name matches.
 */
#include "kit/resource_zip.h"

#include <archive.h>
#include <archive_entry.h>
#include <windows.h>

#include <cstdio>

#include "system/handles.h"

namespace tarn::kit {
namespace {

struct ZipReaderTraits {
    using Handle = struct ::archive*;
    static Handle Invalid() { return nullptr; }
    static void Close(Handle h) { archive_read_free(h); }
};
using UniqueZipReader = UniqueOwner<ZipReaderTraits>;

struct Resources {
    const void* bytes = nullptr;
    size_t size = 0;
    std::wstring folder;
};

Resources& State() {
    static Resources resources;
    return resources;
}

std::string Utf8(const std::wstring& text) {
    // WideCharToMultiByte treats a zero length as an error, so empty text never reaches it.
    if (text.empty()) return {};
    int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                     nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length, nullptr, nullptr);
    return result;
}

std::optional<std::string> ReadFolderFile(const std::wstring& folder, const std::wstring& name) {
    // Two dots in a row anywhere refuse the name, so "a..b.png" is not found here either.
    if (folder.empty() || name.find(L"..") != std::wstring::npos) return std::nullopt;
    std::wstring path = folder;
    if (path.back() != L'\\' && path.back() != L'/') path += L'\\';
    path += name;
    UniqueStdioFile file(_wfopen(path.c_str(), L"rb"));
    if (!file) return std::nullopt;
    std::string data;
    char buffer[16384];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        data.append(buffer, got);
    return data;
}

}  // namespace

void SetResourceZipBytes(const void* bytes, size_t size) {
    State().bytes = bytes;
    State().size = size;
}

void SetResourceFolder(const std::wstring& folder) {
    State().folder = folder;
}

std::optional<std::string> ReadZipEntry(const void* bytes, size_t size, const std::wstring& name) {
    if (!bytes || size == 0 || name.empty()) return std::nullopt;
    UniqueZipReader reader(archive_read_new());
    if (!reader) return std::nullopt;
    archive_read_support_format_zip(reader.get());
    if (archive_read_open_memory(reader.get(), bytes, size) != ARCHIVE_OK) return std::nullopt;
    const std::string wanted = Utf8(name);
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader.get(), &entry) == ARCHIVE_OK) {
        // The UTF-8 form is null when the stored name cannot be converted; the raw name is
        // compared instead.
        const char* path = archive_entry_pathname_utf8(entry);
        if (!path) path = archive_entry_pathname(entry);
        if (!path || wanted != path) continue;
        std::string data;
        char buffer[16384];
        la_ssize_t got;
        while ((got = archive_read_data(reader.get(), buffer, sizeof buffer)) > 0) {
            data.append(buffer, static_cast<size_t>(got));
        }
        // The loop stops on 0 at the end of the entry and on a negative error code. A damaged
        // entry gives nothing, not its first part.
        if (got < 0) return std::nullopt;
        return data;
    }
    return std::nullopt;
}

std::optional<std::string> ReadResourceFile(const std::wstring& name) {
    // This tests the optional, not its text: an empty zip entry still wins over the folder.
    if (auto data = ReadZipEntry(State().bytes, State().size, name)) return data;
    return ReadFolderFile(State().folder, name);
}

}  // namespace tarn::kit
