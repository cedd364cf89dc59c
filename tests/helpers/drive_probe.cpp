// Test helper: prints the data drive and the default user-data folder.
//   pick [LETTERS]     "drive=" and a root such as D:\ (or nothing)
//   default [LETTERS]  "dir=" and the folder
// LETTERS lists the drives a fake volume probe reports as hot-pluggable
// ("-" for none); without it the system's own probe answers.
#include <cstdio>
#include <string>

#include "fake_volume_probe.h"
#include "report/text_encoding.h"
#include "system/user_data_proposal.h"

int wmain(int argc, wchar_t** argv) {
    using namespace tarn;
    if (argc < 2 || argc > 3) return 2;
    const std::wstring command = argv[1];
    const FakeVolumeProbe fake(argc == 3 ? argv[2] : L"");
    const VolumeProbe& probe =
        argc == 3 ? static_cast<const VolumeProbe&>(fake) : SystemVolumeProbe();
    if (command == L"pick") {
        std::printf("drive=%s\n", ToUtf8(PickDataDrive(probe)).c_str());
        return 0;
    }
    if (command == L"default") {
        std::printf("dir=%s\n", ToUtf8(DefaultUserDataDir(probe)).c_str());
        return 0;
    }
    return 2;
}
