/*
 * Builds the uninstaller's list as an XML tree in memory and saves it in one call at the end, so
 * the result of that save is the function's whole result.
 */
#include "install/uninstall_manifest.h"

#include <pugixml.hpp>

namespace tarn {

bool WriteUninstallManifest(const std::wstring& path, const std::vector<std::wstring>& files,
                            const std::vector<std::wstring>& folders) {
    pugi::xml_document document;
    pugi::xml_node internal = document.append_child(L"Uninstall").append_child(L"Internal");
    // Files come before folders, each group in its caller's order; empty lists leave an Internal
    // element without children.
    for (const std::wstring& file : files) {
        internal.append_child(L"File").append_attribute(L"path").set_value(file.c_str());
    }
    for (const std::wstring& folder : folders) {
        internal.append_child(L"Dir").append_attribute(L"path").set_value(folder.c_str());
    }
    // save_file writes in binary mode and reports open and write errors.
    return document.save_file(path.c_str(), L"\t",
                              pugi::format_indent | pugi::format_no_declaration,
                              pugi::encoding_utf8);
}

}  // namespace tarn
