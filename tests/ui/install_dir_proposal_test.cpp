/*
 * Checks which folder the installer proposes. A registered folder that is accepted wins; otherwise
 * the product folder is placed in the program folder, whose x86 form is changed to the plain one
 * unless the package itself is x86. Separately, the result says whether a silent run has met an
 * existing registration.
 */
#include "ui/install_dir_proposal.h"

#include <gtest/gtest.h>

namespace tarn {
namespace {

TEST(InstallDirProposal, ProposesTheRegisteredFolderOrOneInTheProgramFolder) {
    struct Case {
        const wchar_t* registered;
        bool trusted;
        const wchar_t* programFiles;
        bool isX86Package;
        bool silent;
        bool alreadyInstalledSilent;
        const wchar_t* folder;
    };
    // In the first row the package is not x86, so the (x86) ending is cut before the product name
    // and a closing backslash are added. A path without that ending, such as E:\Apps, is used as
    // it is.
    const Case cases[] = {
        {L"", false, L"C:\\Program Files (x86)", false, false, false,
         L"C:\\Program Files\\TarnTools9\\"},
        {L"", false, L"C:\\Program Files", false, false, false, L"C:\\Program Files\\TarnTools9\\"},
        {L"", false, L"C:\\Program Files (x86)", true, false, false,
         L"C:\\Program Files (x86)\\TarnTools9\\"},
        // Cut at the last occurrence: what follows it goes too.
        {L"", false, L"D:\\Program Files (x86)\\Program Files (x86)\\x", false, false, false,
         L"D:\\Program Files (x86)\\Program Files\\TarnTools9\\"},
        {L"", false, L"E:\\Apps", false, true, false, L"E:\\Apps\\TarnTools9\\"},
        {L"D:\\Apps\\TarnTools9\\", true, L"C:\\Program Files", false, false, false,
         L"D:\\Apps\\TarnTools9\\"},
        {L"D:\\Apps\\TarnTools9\\", true, L"C:\\Program Files", false, true, true,
         L"D:\\Apps\\TarnTools9\\"},
        // A registration the guard refuses is proposed as if there were
        // none; a silent run still leaves it alone.
        {L"C:\\Windows\\System32\\", false, L"C:\\Program Files", false, false, false,
         L"C:\\Program Files\\TarnTools9\\"},
        {L"C:\\Windows\\System32\\", false, L"C:\\Program Files", false, true, true,
         L"C:\\Program Files\\TarnTools9\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.programFiles).size() << c.silent);
        const InstallDirProposal proposal = ProposeInstallDir(
            c.registered, c.trusted, c.programFiles, c.isX86Package, L"TarnTools9", c.silent);
        // This needs a silent run and a registered folder that is not empty; whether the folder
        // was accepted plays no part.
        EXPECT_EQ(proposal.alreadyInstalledSilent, c.alreadyInstalledSilent);
        EXPECT_EQ(proposal.folder, c.folder);
    }
}

}  // namespace
}  // namespace tarn
