/*
 * Runs the search for earlier product generations against a registry branch that belongs to the
 * test alone. The fixture names the branch after the running test, points places_.userSoftware at
 * it and clears it before and after; Register then writes the AppPath values that detection reads
 * through places_. The first test follows one quiet check from its switches to decision, outcome
 * and maps, the second looks at detection alone, and the last reads the fixed table of generations
 * without the registry.
 */
#include "system/earlier_generations.h"

#include <gtest/gtest.h>

#include "app/installer_config.h"
#include "system/handles.h"

namespace tarn {
namespace {

class EarlierGenerationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Copying char by char into wide text is enough because test names are plain ASCII
        // identifiers.
        scratch_ = L"Software\\TarnTests\\" + std::wstring(name.begin(), name.end());
        places_.userSoftware = scratch_ + L"\\";
        // Keys left by a run that ended before its own TearDown would count as registered
        // generations.
        TearDown();
    }
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, scratch_.c_str()); }

    // The key is appended as it stands, so userSoftware must end in a backslash. RegCreateKeyExW
    // creates missing parents, so "TarnTools8\\x64" needs no earlier call. A failed assertion
    // leaves only this helper, not the test that called it.
    void Register(const std::wstring& key, const std::wstring& folder) {
        UniqueHkey handle;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, (places_.userSoftware + key).c_str(), 0,
                                    nullptr, 0, KEY_SET_VALUE, nullptr, handle.put(), nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(handle.get(), L"AppPath", 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(folder.c_str()),
                         static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
    }

    std::wstring scratch_;
    RegistryPlaces places_;
};

TEST_F(EarlierGenerationsTest, DecisionsThatAskNobody) {
    struct Case {
        const char* what;
        bool silent;
        bool noUninstall;
        bool registered;
        GenerationDecision decision;
        int outcome;
        bool handedOver;
    };
    const Case cases[] = {
        {"silent, nothing registered", true, false, false, GenerationDecision::Proceed, 2, false},
        {"silent run never looks", true, true, true, GenerationDecision::Proceed, 2, false},
        {"nothing registered", false, false, false, GenerationDecision::Proceed, 0, false},
        {"nothing registered, /nouninstall", false, true, false, GenerationDecision::Proceed, 0,
         false},
        {"/nouninstall hands them over", false, true, true, GenerationDecision::Proceed, 1, true},
        {"interactive run asks", false, false, true, GenerationDecision::AskUser, 0, false},
    };
    for (const Case& c : cases) {
        TearDown();
        if (c.registered) {
            Register(L"TarnTools8\\x64", L"D:\\gen8\\");
            Register(L"TarnTools7", L"D:\\gen7\\");
        }
        // No row expects -5 and no row expects the stale entry, so a call that leaves either
        // output untouched fails.
        int outcome = -5;
        GenerationMap found, handedOver = {{L"stale", L"x"}};
        EXPECT_EQ(CheckEarlierGenerationsQuietly(c.silent, c.noUninstall, outcome, found,
                                                 handedOver, places_),
                  c.decision)
            << c.what;
        EXPECT_EQ(outcome, c.outcome) << c.what;
        const GenerationMap both = {{L"V7", L"D:\\gen7\\"}, {L"V8x64", L"D:\\gen8\\"}};
        EXPECT_EQ(handedOver, c.handedOver ? both : GenerationMap()) << c.what;
        // A silent run makes no promise about found, so it is compared only for the other rows.
        if (!c.silent) {
            EXPECT_EQ(found, c.registered ? both : GenerationMap()) << c.what;
        }
    }
}

// Three keys go in and one comes out: the generation 9 key is not an earlier one, and an empty
// AppPath does not count as registered.
TEST_F(EarlierGenerationsTest, DetectsEachGenerationByItsKey) {
    Register(L"TarnTools8\\x86", L"C:\\Program Files (x86)\\TarnTools8\\");
    Register(L"TarnTools9_x64", L"C:\\Program Files\\TarnTools9\\");
    Register(L"TarnTools7", L"");
    EXPECT_EQ(DetectEarlierGenerations(places_),
              (GenerationMap{{L"V8x86", L"C:\\Program Files (x86)\\TarnTools8\\"}}));
}

TEST(EarlierGenerations, RowsAndOrders) {
    size_t count = 0;
    const GenerationRow* detection = DetectionOrder(count);
    ASSERT_EQ(count, 3u);
    // Joining the keys checks their order in one comparison. V7 comes first when detecting and
    // last when removing.
    EXPECT_EQ(std::wstring(detection[0].key) + detection[1].key + detection[2].key,
              L"V7V8x86V8x64");
    const GenerationRow* removal = RemovalOrder(count);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(std::wstring(removal[0].key) + removal[1].key + removal[2].key, L"V8x86V8x64V7");

    const GenerationRow* v8x64 = FindGenerationRow(L"V8x64");
    ASSERT_NE(v8x64, nullptr);
    EXPECT_EQ(v8x64->appKey, L"TarnTools8\\x64");
    EXPECT_STREQ(v8x64->uninstallEntry, L"TarnTools8_x64");
    EXPECT_STREQ(v8x64->shortcutBase, L"\u9e70\u96bc\u52a9\u74068.0(64\u4f4d)");
    EXPECT_STREQ(v8x64->menuFolder, L"\u9e70\u96bc\u52a9\u74068.0\\x64");
    const GenerationRow* v7 = FindGenerationRow(L"V7");
    ASSERT_NE(v7, nullptr);
    // V7 has no menu folder, so code that uses this field must allow for null.
    EXPECT_EQ(v7->menuFolder, nullptr);
    EXPECT_EQ(FindGenerationRow(L"V9"), nullptr);
}

}  // namespace
}  // namespace tarn
