#include "install/set_aside_ahead.h"

#include "install/install_transaction.h"

namespace tarn {

SetAsideAhead::SetAsideAhead(InstallTransaction& transaction, std::vector<std::wstring> paths)
    : transaction_(transaction), paths_(std::move(paths)), errors_(paths_.size(), ERROR_SUCCESS) {}

SetAsideAhead::~SetAsideAhead() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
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
        if (!paths_[index].empty() && !transaction_.SetAside(paths_[index], error, present)) {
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
        for (std::size_t rest = index; rest < paths_.size(); ++rest)
            errors_[rest] = ERROR_CANCELLED;
        done_ = paths_.size();
    }
    changed_.notify_all();
}

bool SetAsideAhead::Covers(std::size_t index, const std::wstring& path) const {
    return index < paths_.size() && paths_[index] == path;
}

bool SetAsideAhead::WaitUntilFree(std::size_t index, DWORD& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return done_ > index || index >= paths_.size(); });
    if (index >= paths_.size()) {
        error = ERROR_INVALID_PARAMETER;
        return false;
    }
    error = errors_[index];
    return error == ERROR_SUCCESS;
}

}  // namespace tarn
