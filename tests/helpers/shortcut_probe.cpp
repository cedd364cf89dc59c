// Test helper: runs one shortcut or firewall operation against this
// machine's real special folders, or reads a link back, printing UTF-8
// "name=value" lines. Texts come from the bundle SELECTOR (0 Chinese,
// 1 English) carried by the installer SETUPEXE:
//   SELECTOR SETUPEXE menu INSTALLDIR            start-menu links, inside COM as the worker does
//   desktop INSTALLDIR PAGE SELECTED
//   remove BASE [FOLDER]       an earlier generation's links
//   read LINK                  target, working folder, description
//   firewall IMAGE NAME        the real firewall exception's result
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "install/firewall.h"
#include "install/shortcuts.h"
#include "report/text_encoding.h"
#include "support/link_reader.h"
#include "system/handles.h"
#include "text/language_bundle.h"

namespace {

const tarn::LanguageBundle* bundle = nullptr;

std::wstring BundleText(const std::wstring& id) {
    return bundle->Lookup(id);
}

int Usage() {
    std::printf("usage: SELECTOR SETUPEXE menu|desktop|remove|read|firewall ...\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace tarn;
    if (argc < 5) return Usage();
    UniqueLibrary setup(::LoadLibraryExW(argv[2], nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!setup) {
        std::printf("cannot open %s\n", ToUtf8(argv[2]).c_str());
        return 3;
    }
    const LanguageBundle texts(_wtoi(argv[1]), setup.get());
    bundle = &texts;
    argc -= 2;
    argv += 2;
    const std::wstring command = argv[1];
    if (command == L"menu") {
        ComScope com;
        CreateStartMenuShortcuts(argv[2], SystemShell(), BundleText);
    } else if (command == L"desktop" && argc == 5) {
        CreateDesktopShortcut(argv[2], _wtoi(argv[3]), _wtoi(argv[4]) != 0, SystemShell(),
                              BundleText);
    } else if (command == L"remove") {
        RemoveGenerationShortcuts(argv[2],
                                  argc > 3 ? std::optional<std::wstring>(argv[3]) : std::nullopt,
                                  SystemShell(), BundleText);
    } else if (command == L"read") {
        ComScope com;
        const auto link = testing_links::ReadLink(argv[2]);
        std::printf("loaded=%d\n", link.loaded ? 1 : 0);
        std::printf("target=%s\n", ToUtf8(link.target).c_str());
        std::printf("workdir=%s\n", ToUtf8(link.workingFolder).c_str());
        std::printf("description=%s\n", ToUtf8(link.description).c_str());
    } else if (command == L"firewall" && argc == 4) {
        std::printf("firewall=%d\n", AddFirewallException(argv[2], argv[3]) ? 1 : 0);
    } else {
        return Usage();
    }
    return 0;
}
