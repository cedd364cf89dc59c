/*
 * Settles what happens to earlier generations before an installation starts. The quiet check
 * decides first, and only if it does not say Proceed is the user asked to choose between two
 * options. The first option removes what was found, on a thread with the loading box in front or,
 * failing that, right here, and then reports the result in a message box; the second goes on
 * without removing anything.
 */
#include "ui/earlier_generations_prompt.h"

#include <memory>

#include "app/installer_config.h"
#include "install/registered_folder_removal.h"
#include "text/language_bundle.h"
#include "ui/loading_box.h"
#include "ui/main_window.h"
#include "ui/message_box.h"
#include "ui/refused_generations.h"
#include "ui/snap_dpi.h"

namespace tarn {
namespace {

constexpr int kFirstOptionConfirmed = 10;
constexpr int kSecondOptionConfirmed = 11;
// The box's success icon.
constexpr UINT kSuccessIconFlags = 256;
constexpr UINT kWarningOneButton = MB_ICONWARNING | MB_OK;
constexpr int kLoadingBoxWidth = 480;
constexpr int kLoadingBoxHeight = 140;

// Only when no removal thread can start: the same removal, without the box.
unsigned RemoveHere(const GenerationMap& generations, const KeptFolders& kept) {
    return RemoveGenerations(generations, kept);
}

// Shows the loading box until the removal thread's completion message has
// the main window close it.
void WaitBehindLoadingBox(CWndMain& window) {
    // The window is told of the box before any message can be pumped, because the completion
    // message reaches the box only through that pointer. Were it handled earlier, nothing would
    // call Finish and ShowModal would not return.
    auto box = std::make_unique<CLoadingBox>();
    window.HoldLoadingBox(box.get());
    box->Create(window.GetHWND(), L"",
                WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX, 0, 0, 0,
                kLoadingBoxWidth, kLoadingBoxHeight);
    box->SetCaption(LookupText(L"MESSAGEBOX_CAPITON_UNINSTALL"));
    box->SetInfo(LookupText(L"MESSAGE_UNINSTALL_LOADING"));
    box->GetPaintManager().SetDPI(SnapDpi(kit::CPaintManagerUI::GetPrimaryMonitorDPI()));
    box->CenterWindow();
    box->ShowModal();
    // The box is destroyed on leaving this function, so the window must not keep its pointer.
    window.ForgetLoadingBox(box.get());
}

}  // namespace

bool CheckEarlierGenerations(CWndMain& window, int& outcome, GenerationMap& handedOver) {
    const InstallerConfig& config = Config();
    GenerationMap found;
    // Proceed needs no question; outcome and handedOver are then what the quiet check left in
    // them.
    if (CheckEarlierGenerationsQuietly(config.silent, config.noUninstall, outcome, found,
                                       handedOver) == GenerationDecision::Proceed) {
        return true;
    }
    const std::wstring cancel = LookupText(L"BTN_CANCEL");
    const std::wstring firstOption = LookupText(L"MESSAGE_UNINSTALL_OLD_OPTION1");
    const std::wstring question = LookupText(L"MESSAGE_UNINSTALL_OLD");
    const std::wstring caption = LookupText(L"MESSAGEBOX_CAPITON");
    const std::wstring ok = LookupText(L"BTN_OK");
    const std::wstring secondOption = LookupText(L"MESSAGE_UNINSTALL_OLD_OPTION2");
    const int answer =
        ShowOptionBox(cancel.c_str(), firstOption.c_str(), window.GetHWND(), question.c_str(),
                      caption.c_str(), ok.c_str(), secondOption.c_str());
    // The second option keeps the earlier generations: outcome 2, and no removal is started.
    if (answer == kSecondOptionConfirmed) {
        outcome = 2;
        return true;
    }
    // Any other answer stops the start, with outcome not set here.
    if (answer != kFirstOptionConfirmed) return false;

    outcome = 1;
    // What the user typed, not yet completed: the folders as they will be
    // made lie inside these, so keeping these keeps them too.
    const KeptFolders kept = {window.InstallPathText(), window.DataPathText()};
    unsigned refused = 0;
    // Whatever an earlier start left there is not this removal's answer.
    (void)window.TakeRefusedGenerations();
    if (StartEarlierGenerationsRemoval(found, kept)) {
        WaitBehindLoadingBox(window);
        // The completion message stores the result before it finishes the box, so the value is
        // there once the wait has returned.
        refused = window.TakeRefusedGenerations();
    } else {
        refused = RemoveHere(found, kept);
    }
    const std::wstring doneCaption = LookupText(L"MESSAGEBOX_CAPITON_UNINSTALL");
    // Zero means no generation was refused; otherwise the box names the ones left behind.
    if (refused == 0) {
        const std::wstring done = LookupText(L"MESSAGE_UNINSTALL_SUCCESS");
        ShowMessageBox(ok.c_str(), nullptr, window.GetHWND(), done.c_str(), nullptr,
                       doneCaption.c_str(), kSuccessIconFlags, nullptr);
    } else {
        const std::wstring left = LookupText(L"MESSAGE_UNINSTALL_REFUSED");
        const std::wstring names = RefusedGenerationNames(refused, ListSeparator(LanguageName()));
        ShowMessageBox(ok.c_str(), nullptr, window.GetHWND(), left.c_str(), names.c_str(),
                       doneCaption.c_str(), kWarningOneButton, nullptr);
    }
    return true;
}

}  // namespace tarn
