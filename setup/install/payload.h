// The payload: the "7Z" 101 resource, extracted into the installation
// folder straight from the loaded image (or from a copy in a file), with
// progress per item.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "install/seven_zip.h"
#include "system/handles.h"

namespace tarn {

// The payload copy, held open from its creation to the end of extraction
// so that no other program can replace it in between.
struct PayloadCopy {
    std::wstring path;
    UniqueFile file;

    explicit operator bool() const { return file.valid(); }
};

// Creates or truncates the file and writes the payload resource of module
// into it in one write from the loaded image. The file is deleted when the
// copy is dropped (or the process ends). Empty when the file cannot be
// created or takes fewer bytes than the payload has; a missing resource
// leaves an empty file.
[[nodiscard]] PayloadCopy WritePayloadCopy(const std::wstring& path,
                                           HMODULE module = ::GetModuleHandleW(nullptr));

// Extracts the whole archive into folder through the copy's handle, each
// change journalled in transaction when one is given; 0 on success,
// otherwise the first failure's code.
[[nodiscard]] int ExtractPayload(const PayloadCopy& copy, const std::wstring& folder,
                                 ProgressCallback& listener,
                                 InstallTransaction* transaction = nullptr);

// Extracts the payload resource of module into folder, read in place from
// the loaded image: nothing another program can write stands between the
// image and the extraction, and the payload is neither copied to disk nor
// into the heap. Journalled as ExtractPayload; a missing resource fails
// like a damaged archive.
[[nodiscard]] int ExtractPayloadResource(HMODULE module, const std::wstring& folder,
                                         ProgressCallback& listener,
                                         InstallTransaction* transaction = nullptr);

// Full paths of what the extraction wrote, in archive order.
std::vector<std::wstring>& ExtractedFiles();
std::vector<std::wstring>& ExtractedFolders();

// The installer's listener: advances installProgress by 60/n per item and
// records every item in the extracted lists; stops the extraction once a
// cancellation is requested.
class PCallBack : public ProgressCallback {
public:
    bool OnItemCount(std::uint32_t count) override;
    bool OnItemStart(const std::wstring& folder, const std::wstring& itemPath,
                     bool isFolder) override;

private:
    std::uint32_t itemCount_ = 0;
    std::uint32_t itemsDone_ = 0;
    double startProgress_ = 0.0;
};

}  // namespace tarn
