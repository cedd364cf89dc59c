#include "app/single_instance.h"

namespace tarn {

UniqueHandle AcquireSingleInstance(const wchar_t* name) {
    ::SetLastError(ERROR_SUCCESS);
    UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, name));
    // Any error left set, ERROR_ALREADY_EXISTS among them, means the mutex
    // is not ours alone.
    if (!mutex || ::GetLastError() != ERROR_SUCCESS) return {};
    return mutex;
}

}  // namespace tarn
