#include "app/skin_setup.h"

#include "kit/paint_manager.h"
#include "system/module_folder.h"
#include "system/resource_bytes.h"

namespace tarn {

void SetUpSkin(HINSTANCE module) {
    // Files missing from the zip would be looked up beside the program; the
    // installer ships none there, so this only matters to a developer.
    kit::CPaintManagerUI::SetResourcePath(ModuleFolder(module) + L"Res\\skin_inst\\");
    const ResourceBytes skin = FindResourceBytes(module, L"ZIPRES", 102);
    if (skin.empty()) return;
    // The bytes stay in the mapped image for the life of the process, so the
    // kit reads them where they are instead of copying the skin.
    kit::CPaintManagerUI::SetResourceZip(skin.data, skin.size);
}

}  // namespace tarn
