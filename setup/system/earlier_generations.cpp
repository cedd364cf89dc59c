/*
 * Finds earlier generations of the product by their registry keys and removes them.
 * CheckEarlierGenerationsQuietly looks for them and decides whether the user must be asked;
 * StartEarlierGenerationsRemoval copies a map of them to a thread, which runs RemoveGenerations
 * and posts the result to the main window. One table of three rows ties each generation to its
 * registry keys and link names, and is read in one order for detection and another for removal.
 * For each generation the user data is staged first, then programs are ended and the folder
 * deleted, and links and keys go last.
 */
#include "system/earlier_generations.h"

#include <windows.h>

#include <process.h>

#include <memory>

#include "app/installer_config.h"
#include "install/install_protocol.h"
#include "install/registered_folder_removal.h"
#include "install/shortcuts.h"
#include "install/user_data.h"
#include "system/processes.h"
#include "system/work_folder.h"

namespace tarn {
namespace {

constexpr DWORD kRemovalThreadDelayMs = 1000;
// An ended process can hold its files a moment longer, which would get in the way of deleting the
// folder.
constexpr DWORD kProgramsEndedDelayMs = 500;

// Built on the first call, because the registry keys come from Config(). They are copied then, so
// the configuration must be loaded before, and later changes to it do not reach the table.
const GenerationRow* Rows() {
    static const GenerationRow rows[] = {
        {L"V7", Config().gen7RegKey, L"\u9e70\u96bc\u52a9\u74067.0", nullptr, L"TarnTools7"},
        {L"V8x86", Config().gen8x86RegKey, L"\u9e70\u96bc\u52a9\u74068.0(32\u4f4d)",
         L"\u9e70\u96bc\u52a9\u74068.0\\x86", L"TarnTools8_x86"},
        {L"V8x64", Config().gen8x64RegKey, L"\u9e70\u96bc\u52a9\u74068.0(64\u4f4d)",
         L"\u9e70\u96bc\u52a9\u74068.0\\x64", L"TarnTools8_x64"},
    };
    return rows;
}

}  // namespace

const GenerationRow* DetectionOrder(size_t& count) {
    count = 3;
    return Rows();
}

const GenerationRow* RemovalOrder(size_t& count) {
    // Places 1, 2 and 0 of the table. RemoveGenerations numbers its bits by the places in this
    // array, so a change of order here changes their meaning.
    static const GenerationRow order[] = {Rows()[1], Rows()[2], Rows()[0]};
    count = 3;
    return order;
}

const GenerationRow* FindGenerationRow(const std::wstring& key) {
    for (size_t i = 0; i < 3; ++i) {
        if (key == Rows()[i].key) return &Rows()[i];
    }
    return nullptr;
}

GenerationMap DetectEarlierGenerations(const RegistryPlaces& places) {
    GenerationMap found;
    size_t count = 0;
    const GenerationRow* rows = DetectionOrder(count);
    for (size_t i = 0; i < count; ++i) {
        std::wstring folder = ReadAppPath(rows[i].appKey, places);
        // A generation without a stored folder gets no entry, so an empty map means that none was
        // found.
        if (!folder.empty()) found[rows[i].key] = folder;
    }
    return found;
}

GenerationDecision CheckEarlierGenerationsQuietly(bool silent, bool noUninstall, int& outcome,
                                                  GenerationMap& found, GenerationMap& handedOver,
                                                  const RegistryPlaces& places) {
    // All three results are reset before the first return, so nothing from an earlier call remains
    // in them.
    outcome = 0;
    handedOver.clear();
    found.clear();
    // A silent run does not read the registry at all: found stays empty even if generations are
    // registered, and outcome 2 tells this from 0.
    if (silent) {
        outcome = 2;
        return GenerationDecision::Proceed;
    }
    found = DetectEarlierGenerations(places);
    if (found.empty()) return GenerationDecision::Proceed;
    if (noUninstall) {
        outcome = 1;
        handedOver = found;
        return GenerationDecision::Proceed;
    }
    // At this point outcome is still 0 and handedOver empty although found is not; neither is
    // final.
    return GenerationDecision::AskUser;
}

bool RemoveEarlierGeneration(const GenerationRow& row, const std::wstring& folder,
                             const KeptFolders& kept) {
    InstallerConfig& config = Config();
    // Every generation removed adds what is not staged yet: removed newest
    // first, the newest generation's item wins. Nothing is taken from a
    // folder that is not the product's, and nothing running there is ended:
    // such a generation stays, with its registration. So does one whose
    // data cannot be staged, rather than take the data with it.
    if (!IsRegisteredFolderSafeToClear(folder)) return false;
    const std::wstring staged = StageUserData(folder, StagingFolder());
    if (staged.empty()) return false;
    // Recorded before the folder is touched, so the staged data stays known even when the deletion
    // below fails.
    config.userDataStagingDir = staged;
    for (const wchar_t* program : {L"TarnTools.exe", L"TarnService.exe", L"TarnToolsService.exe"}) {
        // The program name is appended directly, so folder has to end with a backslash.
        TerminateRunningProgram(program, folder + program);
    }
    ::Sleep(kProgramsEndedDelayMs);
    // A generation whose folder stays keeps its links and keys, so that its
    // own uninstaller can still remove it.
    if (!DeleteRegisteredFolder(folder, kept)) return false;
    RemoveGenerationShortcuts(row.shortcutBase, row.menuFolder
                                                    ? std::optional<std::wstring>(row.menuFolder)
                                                    : std::nullopt);
    DeleteUninstallKey(row.uninstallEntry);
    DeleteAppKey(row.appKey);
    return true;
}

unsigned RemoveGenerations(const GenerationMap& generations, const KeptFolders& kept) {
    unsigned leftRegistered = 0;
    size_t count = 0;
    const GenerationRow* rows = RemovalOrder(count);
    for (size_t i = 0; i < count; ++i) {
        auto found = generations.find(rows[i].key);
        if (found == generations.end()) continue;
        // If only "V8x64" stays, the result is 1 << 1 = 2; if "V8x86" and "V7" stay, it is 1 | 4 =
        // 5. A generation that is not in the map leaves its bit clear.
        if (!RemoveEarlierGeneration(rows[i], found->second, kept)) leftRegistered |= 1u << i;
    }
    return leftRegistered;
}

namespace {

// Holds copies, because the thread can outlive the caller's own maps.
struct RemovalRequest {
    GenerationMap generations;
    KeptFolders kept;
};

unsigned __stdcall RemovalThread(void* parameter) {
    // Takes over the request, which is freed when the thread function returns.
    std::unique_ptr<RemovalRequest> request(static_cast<RemovalRequest*>(parameter));
    ::Sleep(kRemovalThreadDelayMs);
    const unsigned leftRegistered = RemoveGenerations(request->generations, request->kept);
    PostToMainWindow(WM_OLD_REMOVAL_DONE, leftRegistered, 0);
    return 0;
}

}  // namespace

bool StartEarlierGenerationsRemoval(const GenerationMap& map, const KeptFolders& kept) {
    auto request = std::make_unique<RemovalRequest>(RemovalRequest{map, kept});
    uintptr_t thread = ::_beginthreadex(nullptr, 0, RemovalThread, request.get(), 0, nullptr);
    if (thread == 0) return false;
    // Ownership passes only once the thread has started; before that, a failure frees the request
    // here. release() just forgets the pointer, so it does no harm if the thread has already freed
    // the request.
    request.release();
    ::CloseHandle(reinterpret_cast<HANDLE>(thread));
    return true;
}

}  // namespace tarn
