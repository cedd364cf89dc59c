// Frees the names an extraction is about to write, on a thread of its own
// ahead of the one that writes: the files an installation replaces are set
// aside while earlier items are still being decoded and written, so that
// renaming them costs the writer nothing.
#pragma once

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tarn {

class InstallTransaction;
class VerifiedFolders;

class SetAsideAhead {
public:
    // paths: the full path of every item in archive order, empty for the
    // items that are not files (or not to be written at all). A file is set
    // aside only where folders finds its folder real all the way: never
    // through a link, and not at all where the folder is still to be made.
    SetAsideAhead(InstallTransaction& transaction, std::vector<std::wstring> paths,
                  VerifiedFolders* folders = nullptr);
    // Stops the thread; a file it is moving is journalled all the same.
    ~SetAsideAhead();
    SetAsideAhead(const SetAsideAhead&) = delete;
    SetAsideAhead& operator=(const SetAsideAhead&) = delete;

    // False when no thread could be started.
    [[nodiscard]] bool Start();
    // Whether item index is the file at path, whose name this frees.
    [[nodiscard]] bool Covers(std::size_t index, const std::wstring& path) const;
    // Waits until the name of item index is free: true when it is (a file
    // that stood there is in the backup), false with the system error when
    // the file there could not be moved or is a folder.
    [[nodiscard]] bool WaitUntilFree(std::size_t index, DWORD& error);

private:
    void Run();

    // Whether the file at path may be set aside; false with the error that
    // stops the thread.
    bool MaySetAside(const std::wstring& path, bool& present, DWORD& error);

    InstallTransaction& transaction_;
    VerifiedFolders* folders_;
    const std::vector<std::wstring> paths_;
    std::vector<DWORD> errors_;  // per item, once done
    std::size_t done_ = 0;       // items handled, under mutex_
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::thread thread_;
};

}  // namespace tarn
