/*
 * Turns the two folder rule texts into security descriptors and reads them back through the
 * Windows calls. AcesOf flattens an access list into Ace values with SIDs as text, so the tests
 * can compare account, rights and inheritance by position. The remaining tests cover the choice of
 * volumes on which the rules are required and a rule text that cannot be parsed.
 */
#include "system/folder_security.h"

#include <aclapi.h>
#include <gtest/gtest.h>
#include <sddl.h>

#include <vector>

namespace tarn {
namespace {

// An access list entry in comparable form. For an entry of another type than allow, who holds a
// marker text and the numbers are 0.
struct Ace {
    std::wstring who;
    ACCESS_MASK mask;
    BYTE flags;
};

// The system allocates the text, so it is copied before LocalFree. A SID that cannot be converted
// gives "?", which equals no expected account.
std::wstring SidName(PSID sid) {
    wchar_t* text = nullptr;
    if (!::ConvertSidToStringSidW(sid, &text)) return L"?";
    std::wstring name = text;
    ::LocalFree(text);
    return name;
}

// A null list gives no entries and a failed GetAce ends the loop early, so callers must check the
// size before they index.
std::vector<Ace> AcesOf(PACL acl) {
    std::vector<Ace> aces;
    for (DWORD i = 0; acl && i < acl->AceCount; ++i) {
        void* raw = nullptr;
        if (!::GetAce(acl, i, &raw)) break;
        auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(raw);
        // Other entry types may be laid out differently after the header, so only the type is
        // read. The marker keeps the entry's place, and count and order stay true.
        if (ace->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) {
            aces.push_back({L"not an allow entry", 0, 0});
            continue;
        }
        // The SID is stored inside the entry and SidStart is its first part, so the address of
        // SidStart is the SID.
        aces.push_back({SidName(&ace->SidStart), ace->Mask, ace->Header.AceFlags});
    }
    return aces;
}

// Wine accepts a folder's security descriptor but keeps none on this file
// system (it answers its own default), so the rules are checked as built.
TEST(FolderSecurity, ProgramFolderRulesAreThoseOfProgramFiles) {
    const UniqueSecurityDescriptor descriptor = SecurityDescriptorOf(kProgramFolderSddl);
    ASSERT_TRUE(descriptor);
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    ASSERT_TRUE(::GetSecurityDescriptorControl(descriptor.get(), &control, &revision));
    EXPECT_TRUE(control & SE_DACL_PROTECTED) << "inherits from the folder above";

    // The owner, like the access list below, points into the descriptor and is valid only while
    // that lives.
    PSID owner = nullptr;
    BOOL defaulted = FALSE;
    ASSERT_TRUE(::GetSecurityDescriptorOwner(descriptor.get(), &owner, &defaulted));
    EXPECT_EQ(SidName(owner), L"S-1-5-32-544");

    BOOL present = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted));
    // A present but null list would grant everyone full access, so both are required.
    ASSERT_TRUE(present && dacl);
    // Compared for equality, which also rules out an inherit-only entry that would not apply to
    // the folder itself.
    const BYTE inherited = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    const std::vector<Ace> aces = AcesOf(dacl);
    ASSERT_EQ(aces.size(), 3u);
    EXPECT_EQ(aces[0].who, L"S-1-5-18");  // SYSTEM
    EXPECT_EQ(aces[0].mask, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
    EXPECT_EQ(aces[1].who, L"S-1-5-32-544");  // Administrators
    EXPECT_EQ(aces[1].mask, static_cast<ACCESS_MASK>(FILE_ALL_ACCESS));
    EXPECT_EQ(aces[2].who, L"S-1-5-32-545");  // Users
    EXPECT_EQ(aces[2].mask, static_cast<ACCESS_MASK>(FILE_GENERIC_READ | FILE_GENERIC_EXECUTE));
    for (const Ace& ace : aces)
        EXPECT_EQ(ace.flags, inherited) << ace.who;
    // Users may neither write nor change the rules.
    EXPECT_EQ(
        aces[2].mask & (FILE_WRITE_DATA | FILE_APPEND_DATA | WRITE_DAC | WRITE_OWNER | DELETE), 0u);
}

TEST(FolderSecurity, PrivateFolderRulesLetOnlyAdministratorsIn) {
    const UniqueSecurityDescriptor descriptor = SecurityDescriptorOf(kPrivateFolderSddl);
    ASSERT_TRUE(descriptor);
    BOOL present = FALSE, defaulted = FALSE;
    PACL dacl = nullptr;
    ASSERT_TRUE(::GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted));
    const std::vector<Ace> aces = AcesOf(dacl);
    // No third entry for Users: access that no entry grants is denied.
    ASSERT_EQ(aces.size(), 2u);
    EXPECT_EQ(aces[0].who, L"S-1-5-18");
    EXPECT_EQ(aces[1].who, L"S-1-5-32-544");
}

TEST(FolderSecurity, RequiredOnlyWhereKeptOnALocalDrive) {
    EXPECT_TRUE(FolderSecurityIsRequired(FILE_PERSISTENT_ACLS | FILE_CASE_PRESERVED_NAMES, false));
    EXPECT_FALSE(FolderSecurityIsRequired(FILE_CASE_PRESERVED_NAMES, false));  // FAT, exFAT
    EXPECT_FALSE(FolderSecurityIsRequired(FILE_PERSISTENT_ACLS, true));        // a share
    EXPECT_FALSE(FolderSecurityIsRequired(0, true));
}

TEST(FolderSecurity, AnInvalidTextGivesNoDescriptor) {
    EXPECT_FALSE(SecurityDescriptorOf(L"D:(nonsense"));
}

}  // namespace
}  // namespace tarn
