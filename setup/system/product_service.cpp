/*
 * Opens the service manager, then the service with stop access alone, and reduces one stop request
 * to 0 or -1.
 */
#include "system/product_service.h"

#include <windows.h>

#include "system/handles.h"

namespace tarn {

int StopProductService() {
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager) return -1;
    UniqueServiceHandle service(::OpenServiceW(manager.get(), kProductServiceName, SERVICE_STOP));
    if (!service) {
        // Read at once, before another call can replace it.
        const DWORD error = ::GetLastError();
        return error == ERROR_SERVICE_DOES_NOT_EXIST ? 0 : -1;
    }
    SERVICE_STATUS status = {};
    return ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status) ? 0 : -1;
}

}  // namespace tarn
