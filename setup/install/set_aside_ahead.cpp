/*
 * Moves existing files out of the way on a worker thread while another thread waits for one name
 * at a time. Run walks the paths in order, passes each non-empty one through MaySetAside to the
 * transaction and raises done_. WaitUntilFree blocks until done_ has passed its index, then
 * reports that item's error. Start must have succeeded before anyone waits, because only Run
 * advances done_.
 */
#include "install/set_aside_ahead.h"

#include "install/install_transaction.h"
#include "install/verified_folders.h"

namespace tarn {

// errors_ takes its size from the paths_ member, not from the moved-from parameter, so paths_ must
// stay declared before errors_.
SetAsideAhead::SetAsideAhead(InstallTransaction& transaction, std::vector<std::wstring> paths,
                             VerifiedFolders* folders)
    : transaction_(transaction),
      folders_(folders),
      paths_(std::move(paths)),
      errors_(paths_.size(), ERROR_SUCCESS) {}

SetAsideAhead::~SetAsideAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    // Joined after the lock is released, as Run needs mutex_ to see stop_ and finish.
    if (thread_.joinable()) thread_.join();
}

bool SetAsideAhead::Start() {
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (...) {
        return false;
    }
    return true;
}

void SetAsideAhead::Run() {
    std::size_t index = 0;
    for (; index < paths_.size(); ++index) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (stop_) break;
        }
        DWORD error = ERROR_SUCCESS;
        bool present = false;
        if (!paths_[index].empty() && !MaySetAside(paths_[index], present, error)) {
            // A refusal without a code still needs a nonzero error, or WaitUntilFree would report
            // the name as free.
            errors_[index] = error == ERROR_SUCCESS ? ERROR_WRITE_FAULT : error;
            ++index;
            break;  // the extraction fails at this item: nothing later is touched
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_ = index + 1;
        }
        changed_.notify_all();
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Wakes the waiters of items that were never tried. With five items and a failure at index
        // 2, that one keeps its own error, 3 and 4 get ERROR_CANCELLED and done_ becomes 5. After
        // a stop, the current index is cancelled too.
        for (std::size_t rest = index; rest < paths_.size(); ++rest)
            errors_[rest] = ERROR_CANCELLED;
        done_ = paths_.size();
    }
    changed_.notify_all();
}

bool SetAsideAhead::MaySetAside(const std::wstring& path, bool& present, DWORD& error) {
    if (folders_) {
        const size_t split = path.find_last_of(L'\\');
        switch (folders_->Check(split == std::wstring::npos ? path : path.substr(0, split))) {
            case VerifiedFolders::Verdict::Plain:
                break;
            case VerifiedFolders::Verdict::Missing:
                return true;  // nothing there to set aside
            case VerifiedFolders::Verdict::Link:
                error = kLinkOnTheWayError;
                return false;
        }
    }
    return transaction_.SetAside(path, error, present);
}

bool SetAsideAhead::Covers(std::size_t index, const std::wstring& path) const {
    return index < paths_.size() && paths_[index] == path;
}

bool SetAsideAhead::WaitUntilFree(std::size_t index, DWORD& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    // An index past the end is let through at once, since done_ never exceeds the item count and
    // the wait would not end.
    changed_.wait(lock, [&] { return done_ > index || index >= paths_.size(); });
    if (index >= paths_.size()) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    error = errors_[index];
    return error == ERROR_SUCCESS;
}

}  // namespace tarn
