/*
 * Turns the raw command line into separate strings, then scans them to overwrite defaults in the
 * configuration it is handed.
 */
#include "app/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include "app/installer_config.h"
#include "system/handles.h"

namespace tarn {

std::vector<std::wstring> SplitCommandLine(const wchar_t* commandLine) {
    std::vector<std::wstring> arguments;
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(commandLine, &count);
    if (!argv) return arguments;
    // The pointer array and its strings are one block the caller must free, so the strings are
    // copied out first.
    UniqueLocalMemory owner(reinterpret_cast<HLOCAL>(argv));
    arguments.assign(argv, argv + count);
    return arguments;
}

void ParseCommandLine(const std::vector<std::wstring>& arguments, InstallerConfig& config) {
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::wstring& argument = arguments[i];
        if (argument == L"/s") {
            config.silent = true;
        } else if (argument == L"/nouninstall") {
            config.noUninstall = true;
        } else {
            // With "/s 700022 /nouninstall", silent is set, sourceCode becomes 700022 and the last
            // switch is not read.
            if (!argument.empty()) config.sourceCode = argument;
            return;
        }
    }
}

}  // namespace tarn
