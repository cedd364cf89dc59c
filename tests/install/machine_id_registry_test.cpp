/*
 * Checks how the machine's identifier is read from the registry and made when no usable one is
 * stored. ReadMachineGuid only reads and reports whether it found a text; GetMachineGuid also
 * creates and stores one. Most tests plant a raw value in a scratch key and see which of the two
 * outcomes follows.
 */
#include "install/machine_id_registry.h"

#include <gtest/gtest.h>

#include "report/system_identity.h"
#include "system/handles.h"

namespace tarn {
namespace {

// Each test gets its own scratch key under HKCU, removed afterwards.
class MachineIdTest : public testing::Test {
protected:
    void SetUp() override {
        where_.root = HKEY_CURRENT_USER;
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        where_.subKey = L"Software\\TarnTests\\" + std::wstring(name.begin(), name.end());
        ::RegDeleteTreeW(HKEY_CURRENT_USER, where_.subKey.c_str());
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, where_.subKey.c_str()); }

    // Stores the bytes exactly as given, with no check of type or terminator, so tests can plant
    // values that an ordinary string write would not produce.
    void SetRaw(DWORD type, const void* data, DWORD bytes) {
        UniqueHkey key;
        ASSERT_EQ(::RegCreateKeyExW(where_.root, where_.subKey.c_str(), 0, nullptr, 0,
                                    KEY_SET_VALUE, nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(
            ::RegSetValueExW(key.get(), L"GUID", 0, type, static_cast<const BYTE*>(data), bytes),
            ERROR_SUCCESS);
    }

    MachineIdLocation where_;
};

TEST_F(MachineIdTest, MissingValueIsMadeStoredAndKept) {
    // A failed read must leave the caller's text alone, which the preset word makes visible.
    std::wstring text = L"unchanged";
    EXPECT_FALSE(ReadMachineGuid(text, where_));
    EXPECT_EQ(text, L"unchanged");

    std::wstring first = GetMachineGuid(where_);
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38 characters.
    EXPECT_EQ(first.size(), 38u);
    EXPECT_TRUE(ReadMachineGuid(text, where_));
    EXPECT_EQ(text, first);
    EXPECT_EQ(GetMachineGuid(where_), first);
}

TEST_F(MachineIdTest, StoredEmptyValueIsReportedAndNotReplaced) {
    // One null character: the value exists and is empty, which is not the same as missing.
    SetRaw(REG_SZ, L"", sizeof(wchar_t));
    EXPECT_EQ(GetMachineGuid(where_), L"");
    std::wstring text = L"x";
    EXPECT_TRUE(ReadMachineGuid(text, where_));
    EXPECT_EQ(text, L"");
}

TEST_F(MachineIdTest, ValueWithoutTerminatorReadsWhole) {
    const wchar_t id[] = L"{11111111-2222-3333-4444-555555555555}";
    // The array has 39 elements with its null; storing 38 leaves the terminator out.
    SetRaw(REG_SZ, id, 38 * sizeof(wchar_t));
    EXPECT_EQ(GetMachineGuid(where_), id);
}

TEST_F(MachineIdTest, ValueOfAnotherTypeIsReplaced) {
    DWORD number = 7;
    SetRaw(REG_DWORD, &number, sizeof(number));
    std::wstring made = GetMachineGuid(where_);
    EXPECT_EQ(made.size(), 38u);
    std::wstring text;
    EXPECT_TRUE(ReadMachineGuid(text, where_));
    EXPECT_EQ(text, made);
}

TEST_F(MachineIdTest, OverlongValueNeverReadsPastTheBuffer) {
    // 300 characters without a terminator: more than the 260 the value may hold.
    std::wstring longText(300, L'A');
    SetRaw(REG_SZ, longText.data(), static_cast<DWORD>(longText.size() * sizeof(wchar_t)));
    std::wstring text = L"unchanged";
    EXPECT_FALSE(ReadMachineGuid(text, where_));
    EXPECT_EQ(text, L"unchanged");
}

TEST(MachineIdLocation, DefaultIsTheMachineWideTarnToolKey) {
    // Only the location is compared; the machine's real key is neither read nor written.
    MachineIdLocation where = DefaultMachineIdLocation();
    EXPECT_EQ(where.root, HKEY_LOCAL_MACHINE);
    EXPECT_EQ(where.subKey, L"Software\\TarnTool");
}

}  // namespace
}  // namespace tarn
