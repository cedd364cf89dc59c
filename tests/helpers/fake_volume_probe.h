// A volume probe for tests: the listed drive letters report themselves as
// hot-pluggable devices, every other volume does not answer (as under Wine).
#pragma once

#include <string>

#include "system/data_drive.h"

namespace tarn {

class FakeVolumeProbe final : public VolumeProbe {
public:
    explicit FakeVolumeProbe(std::wstring hotplugLetters) : letters_(std::move(hotplugLetters)) {}

    bool QueryHotplug(wchar_t letter, STORAGE_HOTPLUG_INFO& info) const override {
        if (letters_.find(letter) == std::wstring::npos) return false;
        info = {};
        info.Size = sizeof(info);
        info.DeviceHotplug = TRUE;
        return true;
    }

private:
    std::wstring letters_;
};

}  // namespace tarn
