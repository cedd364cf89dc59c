#include "report/source_file.h"

#include <cstdio>

#include "app/installer_config.h"
#include "report/text_encoding.h"
#include "system/handles.h"

namespace tarn {

void WriteSourceFile(const std::wstring& installDir) {
    WriteSourceFile(installDir, Config().sourceCode);
}

void WriteSourceFile(const std::wstring& installDir, const std::wstring& sourceCode) {
    if (sourceCode.empty()) return;
    // The wide path reaches folders whose names the OEM code page cannot
    // spell; only the contents are converted.
    const std::wstring path = installDir + L"source.dat";
    const std::string text = ToOemText(sourceCode);
    // Appending first creates a missing file and tells whether the folder
    // can take one at all.
    if (!UniqueStdioFile(_wfopen(path.c_str(), L"a"))) return;
    UniqueStdioFile file(_wfopen(path.c_str(), L"w"));
    if (!file) return;
    std::fputs(text.c_str(), file.get());
}

}  // namespace tarn
