#include "install/payload.h"

#include "install/extraction_rules.h"
#include "install/install_protocol.h"
#include "system/resource_bytes.h"

namespace tarn {

PayloadCopy WritePayloadCopy(const std::wstring& path, HMODULE module) {
    PayloadCopy copy;
    // Others may read, never write or delete, until the extraction is done.
    // The file goes with its last handle, whatever the outcome, also when
    // the process is ended half way.
    copy.file.reset(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                  FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (!copy.file) return {};
    copy.path = path;
    // Straight from the mapped image: the payload never passes the heap. A
    // missing resource shows as a failed extraction; a short write (a full
    // disk) is a failed copy.
    const ResourceBytes payload = FindResourceBytes(module, L"7Z", 101);
    if (!payload.empty()) {
        DWORD written = 0;
        if (!::WriteFile(copy.file.get(), payload.data, static_cast<DWORD>(payload.size), &written,
                         nullptr) ||
            written != payload.size) {
            return {};
        }
    }
    return copy;
}

int ExtractPayload(const PayloadCopy& copy, const std::wstring& folder, ProgressCallback& listener,
                   InstallTransaction* transaction) {
    if (!copy) return ERROR_OPEN_FAILED;
    SevenZipExtractor extractor;
    extractor.SetArchiveFile(copy.file.get(), copy.path);
    extractor.SetTransaction(transaction);
    return extractor.Extract(folder, listener);
}

int ExtractPayloadResource(HMODULE module, const std::wstring& folder, ProgressCallback& listener,
                           InstallTransaction* transaction) {
    const ResourceBytes payload = FindResourceBytes(module, L"7Z", 101);
    SevenZipExtractor extractor;
    extractor.SetArchiveBytes({payload.data, payload.size}, L"7Z 101");
    extractor.SetTransaction(transaction);
    return extractor.Extract(folder, listener);
}

std::vector<std::wstring>& ExtractedFiles() {
    static std::vector<std::wstring> files;
    return files;
}

std::vector<std::wstring>& ExtractedFolders() {
    static std::vector<std::wstring> folders;
    return folders;
}

bool PCallBack::OnItemCount(std::uint32_t count) {
    if (count != 0) itemCount_ = count;
    return false;
}

bool PCallBack::OnItemStart(const std::wstring& folder, const std::wstring& itemPath,
                            bool isFolder) {
    if (itemCount_ != 0) {
        // Each item is worth 60/n points, but adding that fraction n times
        // to a float falls short (64.99 for 18 items, shown as 64, then 69
        // and 74): the value is recomputed from the items done instead.
        const float before = installProgress.load();
        if (itemsDone_ == 0) startProgress_ = before;
        ++itemsDone_;
        const float after = ProgressAfterItems(startProgress_, itemsDone_, itemCount_);
        installProgress.store(after);
        // Thousands of small files would otherwise flood the window.
        if (ShowsAnotherPercent(before, after)) PostInstallProgress();
    }
    // Asked for by the window (closing it, the end of the session): the
    // extraction stops before this item and the installation rolls back.
    if (installCancelRequested.load()) return false;
    (isFolder ? ExtractedFolders() : ExtractedFiles()).push_back(folder + itemPath);
    return true;
}

}  // namespace tarn
