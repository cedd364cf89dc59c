/*
 * Checks how the installation's registry entries are written, read back and deleted: the product
 * key below the user's software key, and the uninstall entry in the 32-bit view of the machine's.
 * The functions receive their places as a parameter, which the fixture points at scratch keys
 * named after the running test. The name of the product key comes from the shared Config(), which
 * SetUp therefore sets anew. Results are judged through Open, Create and Raw, which call the
 * registry directly and not the code under test. Writing below HKEY_LOCAL_MACHINE needs the rights
 * to do so.
 */
#include "install/registry.h"

#include <gtest/gtest.h>

#include "app/installer_config.h"
#include "system/handles.h"

namespace tarn {
namespace {

// Every test works below scratch keys of its own: the user's and, in the
// 32-bit view, the machine's.
class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        scratch_ = L"Software\\TarnTests\\" + std::wstring(name.begin(), name.end());
        // Both places end in a backslash, because key names are appended to them directly.
        places_.userSoftware = scratch_ + L"\\User\\";
        places_.uninstall = scratch_ + L"\\Uninstall\\";
        // Clears what a run that broke off may have left under the same test name.
        TearDown();
        Config().productRegKey = L"TarnTools9_x64";
    }
    void TearDown() override {
        ::RegDeleteTreeW(HKEY_CURRENT_USER, scratch_.c_str());
        UniqueHkey machine;
        // RegDeleteTreeW takes no view flag, so the parent is opened in the 32-bit view and the
        // deletion goes through that handle. It needs the name relative to this parent: the part
        // of scratch_ after its last backslash, which is the test's name.
        if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\TarnTests", 0,
                            KEY_ALL_ACCESS | KEY_WOW64_32KEY, machine.put()) == ERROR_SUCCESS) {
            ::RegDeleteTreeW(machine.get(), scratch_.substr(scratch_.rfind(L'\\') + 1).c_str());
        }
    }

    // Gives an empty handle when the key cannot be opened, so tests use the result directly as an
    // answer to whether the key exists.
    UniqueHkey Open(HKEY root, const std::wstring& path, REGSAM view = 0) {
        UniqueHkey key;
        if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_ALL_ACCESS | view, key.put()) !=
            ERROR_SUCCESS) {
            key.reset();
        }
        return key;
    }
    // Makes missing parent keys too and opens a key that already exists, so tests can call it
    // repeatedly for one path.
    UniqueHkey Create(HKEY root, const std::wstring& path, REGSAM view = 0) {
        UniqueHkey key;
        EXPECT_EQ(::RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view,
                                    nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        return key;
    }
    // The value's type and raw bytes.
    std::pair<DWORD, std::wstring> Raw(HKEY key, const wchar_t* name) {
        // Holds 600 characters; a longer value fails the query and is reported like a missing one.
        wchar_t data[600] = {};
        DWORD type = 0, bytes = sizeof(data);
        if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &bytes) !=
            ERROR_SUCCESS) {
            return {REG_NONE, L"<missing>"};
        }
        // The length comes from the stored byte count, so a stored terminator stays part of the
        // string and a missing one can be noticed.
        return {type, std::wstring(data, bytes / sizeof(wchar_t))};
    }

    std::wstring scratch_;
    RegistryPlaces places_;
};

TEST_F(RegistryTest, WritesProductKeyAndUninstallEntryInTheirViews) {
    UninstallInfo info = NewUninstallInfo();
    FillUninstallInfo(info, L"C:\\Program Files\\TarnTools9\\");
    ASSERT_TRUE(WriteAppKey(info, places_));

    UniqueHkey appKey = Open(HKEY_CURRENT_USER, places_.userSoftware + L"TarnTools9_x64");
    ASSERT_TRUE(appKey);
    // Strings are stored with their terminating null counted.
    EXPECT_EQ(Raw(appKey.get(), L"AppPath"),
              std::make_pair(DWORD{REG_SZ}, std::wstring(L"C:\\Program Files\\TarnTools9\\", 29)));
    // Eight characters and the null make 9, as the folder's 28 and its null make the 29 above.
    EXPECT_EQ(Raw(appKey.get(), L"Version"),
              std::make_pair(DWORD{REG_SZ}, std::wstring(L"9.21.010", 9)));

    // An entry of an earlier installation: values beyond the six stay.
    const std::wstring entry = places_.uninstall + L"TarnTools9_x64";
    // Planted beforehand: DisplayName is one of the values to be overwritten, InstallLocation is
    // not and has to survive.
    UniqueHkey old = Create(HKEY_LOCAL_MACHINE, entry, KEY_WOW64_32KEY);
    ::RegSetValueExW(old.get(), L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(L"old"),
                     8);
    ::RegSetValueExW(old.get(), L"InstallLocation", 0, REG_SZ,
                     reinterpret_cast<const BYTE*>(L"kept"), 10);
    ASSERT_TRUE(WriteUninstallKey(info, places_));

    // The entry must not appear in the 64-bit view, where a write without the view flag from a
    // 64-bit process would put it.
    EXPECT_FALSE(Open(HKEY_LOCAL_MACHINE, entry, KEY_WOW64_64KEY));
    UniqueHkey uninstall = Open(HKEY_LOCAL_MACHINE, entry, KEY_WOW64_32KEY);
    ASSERT_TRUE(uninstall);
    const std::pair<const wchar_t*, std::wstring> expected[] = {
        {L"DisplayIcon", L"C:\\Program Files\\TarnTools9\\TarnLauncher.exe"},
        {L"DisplayName", L"\u9e70\u96bc\u52a9\u7406"},
        {L"DisplayVersion", L"9.21.010"},
        {L"Publisher", L"\u9e70\u96bc\u8f6f\u4ef6\u6709\u9650\u516c\u53f8"},
        {L"UninstallString", L"\"C:\\Program Files\\TarnTools9\\Uninstall.exe\""},
        {L"URLInfoAbout", Config().websiteUrl},
        {L"InstallLocation", L"kept"},
    };
    for (const auto& [name, text] : expected) {
        // Taking size() + 1 characters from c_str() includes the null, matching what Raw returns
        // for a value stored with its terminator.
        EXPECT_EQ(Raw(uninstall.get(), name),
                  std::make_pair(DWORD{REG_SZ}, std::wstring(text.c_str(), text.size() + 1)))
            << testing::PrintToString(std::wstring(name));
    }
}

TEST(QuotedCommandLine, QuotesTheProgramAndAppendsArguments) {
    const struct {
        const wchar_t* program;
        const wchar_t* arguments;
        const wchar_t* expected;
    } rows[] = {
        {L"C:\\TarnTools9\\Uninstall.exe", L"", L"\"C:\\TarnTools9\\Uninstall.exe\""},
        {L"D:\\My Tools\\TarnTools9\\Uninstall.exe", L"",
         L"\"D:\\My Tools\\TarnTools9\\Uninstall.exe\""},
        {L"D:\\My Tools\\Uninstall.exe", L"/s", L"\"D:\\My Tools\\Uninstall.exe\" /s"},
        {L"E:\\\u5de5\u5177 \u7bb1\\Uninstall.exe", L"/s /x",
         L"\"E:\\\u5de5\u5177 \u7bb1\\Uninstall.exe\" /s /x"},
    };
    for (const auto& row : rows) {
        // Without arguments the result ends at the closing quote, with no trailing space.
        // Arguments follow after one space, unquoted and unchanged.
        EXPECT_EQ(QuotedCommandLine(row.program, row.arguments), row.expected) << row.program;
    }
}

TEST(FillUninstallInfo, QuotesOnlyTheUninstallCommand) {
    const struct {
        const wchar_t* folder;
        const wchar_t* icon;
        const wchar_t* command;
    } rows[] = {
        {L"C:\\TarnTools9\\", L"C:\\TarnTools9\\TarnLauncher.exe",
         L"\"C:\\TarnTools9\\Uninstall.exe\""},
        // A planted "D:\My.exe" is what an unquoted command would start.
        {L"D:\\My Tools\\TarnTools9\\", L"D:\\My Tools\\TarnTools9\\TarnLauncher.exe",
         L"\"D:\\My Tools\\TarnTools9\\Uninstall.exe\""},
    };
    for (const auto& row : rows) {
        UninstallInfo info = NewUninstallInfo();
        // The folder has to end in a backslash, as the file names are appended to it.
        FillUninstallInfo(info, row.folder);
        EXPECT_EQ(info.installDir, row.folder);
        // The icon's path stays unquoted even with a space in it: it names a file and is not a
        // command line.
        EXPECT_EQ(info.iconPath, row.icon);
        EXPECT_EQ(info.uninstallCommand, row.command);
    }
}

TEST_F(RegistryTest, ReadAppPathAcceptsOnlyStringsThatFitAPath) {
    // Strings with nulls inside are built with an explicit length, since a plain literal would end
    // at the first null. For example, 14 characters of path and one null make the 15 in the first
    // row.
    struct Case {
        const char* what;
        DWORD type;
        std::wstring data;  // raw characters as stored, terminator included or not
        std::wstring expected;
    };
    // 3 + 256 = 259 characters, which with a null fill the 260 of MAX_PATH exactly; one character
    // more no longer fits, with or without a stored null.
    const std::wstring path259 = L"D:\\" + std::wstring(256, L'p');
    const std::wstring path260 = path259 + L'q';
    const Case cases[] = {
        {"plain", REG_SZ, std::wstring(L"D:\\TarnTools8\\\0", 15), L"D:\\TarnTools8\\"},
        {"no terminator", REG_SZ, L"D:\\TarnTools8\\", L"D:\\TarnTools8\\"},
        {"expandable string", REG_EXPAND_SZ, std::wstring(L"%TEMP%\\\0", 8), L""},
        {"multi string", REG_MULTI_SZ, std::wstring(L"D:\\a\0\0", 6), L""},
        {"259 characters", REG_SZ, path259 + L'\0', path259},
        {"260 characters", REG_SZ, path260 + L'\0', L""},
        {"260 characters, no terminator", REG_SZ, path260, L""},
    };
    for (const Case& c : cases) {
        // The same key serves all rows; each write replaces both type and data of the row before.
        UniqueHkey key = Create(HKEY_CURRENT_USER, places_.userSoftware + L"TarnTools7");
        ::RegSetValueExW(key.get(), L"AppPath", 0, c.type,
                         reinterpret_cast<const BYTE*>(c.data.data()),
                         static_cast<DWORD>(c.data.size() * sizeof(wchar_t)));
        // A value that is refused reads as an empty path, the same answer as for a missing value
        // or key, so callers have one case to handle.
        EXPECT_EQ(ReadAppPath(L"TarnTools7", places_), c.expected) << c.what;
    }
    DWORD number = 1;
    UniqueHkey key = Create(HKEY_CURRENT_USER, places_.userSoftware + L"TarnTools7");
    ::RegSetValueExW(key.get(), L"AppPath", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                     sizeof(number));
    EXPECT_EQ(ReadAppPath(L"TarnTools7", places_), L"") << "a number";
    ::RegDeleteValueW(key.get(), L"AppPath");
    EXPECT_EQ(ReadAppPath(L"TarnTools7", places_), L"") << "no value";
    EXPECT_EQ(ReadAppPath(L"TarnTools8\\x64", places_), L"") << "no key";
}

TEST_F(RegistryTest, DeletingAGenerationKeyLeavesItsParentAndSibling) {
    // The key below x86 makes the deletion remove a whole subtree, as a key with subkeys cannot be
    // removed by a plain delete.
    Create(HKEY_CURRENT_USER, places_.userSoftware + L"TarnTools8\\x86\\Deeper");
    Create(HKEY_CURRENT_USER, places_.userSoftware + L"TarnTools8\\x64");
    EXPECT_TRUE(DeleteAppKey(L"TarnTools8\\x86", places_));
    EXPECT_FALSE(Open(HKEY_CURRENT_USER, places_.userSoftware + L"TarnTools8\\x86"));
    EXPECT_TRUE(Open(HKEY_CURRENT_USER, places_.userSoftware + L"TarnTools8\\x64"));

    // Uninstall entries join product and architecture with an underscore, so these two are
    // siblings directly below the uninstall key.
    Create(HKEY_LOCAL_MACHINE, places_.uninstall + L"TarnTools8_x86\\Sub", KEY_WOW64_32KEY);
    Create(HKEY_LOCAL_MACHINE, places_.uninstall + L"TarnTools8_x64", KEY_WOW64_32KEY);
    EXPECT_TRUE(DeleteUninstallKey(L"TarnTools8_x86", places_));
    EXPECT_FALSE(Open(HKEY_LOCAL_MACHINE, places_.uninstall + L"TarnTools8_x86", KEY_WOW64_32KEY));
    EXPECT_TRUE(Open(HKEY_LOCAL_MACHINE, places_.uninstall + L"TarnTools8_x64", KEY_WOW64_32KEY));

    // Keys that never existed are gone already.
    EXPECT_TRUE(DeleteAppKey(L"TarnTools7", places_));
    EXPECT_TRUE(DeleteUninstallKey(L"TarnTools7", places_));
}

TEST_F(RegistryTest, TheOtherArchitecturesInstallationIsNotSeen) {
    UninstallInfo info = NewUninstallInfo();
    FillUninstallInfo(info, L"D:\\x86\\");
    // Set after the info was filled and still effective: WriteAppKey takes the key's name from
    // Config() at the time of writing. Passing true gives the name ending in _x86.
    Config().productRegKey = SuffixedProductRegKey(L"TarnTools9", true);
    WriteAppKey(info, places_);
    EXPECT_EQ(ReadAppPath(L"TarnTools9_x86", places_), L"D:\\x86\\");
    // The x64 name has no key of its own, and the read must not fall back to the other
    // architecture's path.
    EXPECT_EQ(ReadAppPath(L"TarnTools9_x64", places_), L"");
}

}  // namespace
}  // namespace tarn
