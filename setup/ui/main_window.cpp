/*
 * Runs the installer's main window from its first page through the installation to the finished
 * page. InitWindow checks the system, proposes the folders and fills the fields; clicks and posted
 * messages then drive the rest. SwitchToInstalling sets installing_, and FinishInstallation clears
 * it, whether the end came by the completion message or by the session's end. Those state flags
 * decide how a close request or a session end is answered. A cancellation is only requested here:
 * the window stays until the installation has reported its end.
 */
#include "ui/main_window.h"

#include <shellapi.h>
#include <shlobj.h>

#include <cwchar>
#include <memory>
#include <optional>
#include <utility>

#include "app/build_settings.h"
#include "app/install_result.h"
#include "app/installer_config.h"
#include "app/process_end.h"
#include "install/install_protocol.h"
#include "install/install_task.h"
#include "install/install_worker.h"
#include "install/registry.h"
#include "install/shortcuts.h"
#include "report/system_identity.h"
#include "system/handles.h"
#include "system/late_bound.h"
#include "system/registered_folder_guard.h"
#include "system/user_data_proposal.h"
#include "text/language_bundle.h"
#include "ui/accessible_names.h"
#include "ui/agreement_window.h"
#include "ui/banner_rotation.h"
#include "ui/control_factories.h"
#include "ui/install_dir_proposal.h"
#include "ui/loading_box.h"
#include "ui/main_window_rules.h"
#include "ui/message_box.h"
#include "ui/run_start_checks.h"
#include "ui/snap_dpi.h"

namespace tarn {
namespace {

constexpr UINT kWarningOneButton = MB_ICONWARNING | MB_OK;
constexpr UINT kWarningTwoButtons = MB_ICONWARNING | MB_YESNO;
constexpr int kAnswerConfirm = 6;
constexpr int kAnswerLink = 9;

// Windows 2000 and XP report major version 5; older ones do not run this.
bool IsOldWindows() {
    // RtlGetVersion reports the real version, where GetVersionEx may answer by the program's
    // manifest. If the function cannot be found, the system counts as old.
    auto rtlGetVersion = LateBound().rtlGetVersion;
    if (!rtlGetVersion) return true;
    OSVERSIONINFOEXW record = {};
    record.dwOSVersionInfoSize = sizeof(record);
    rtlGetVersion(&record);
    return record.dwMajorVersion <= 5;
}

void OpenWithShell(const std::wstring& target) {
    ::ShellExecuteW(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::wstring ProgramFilesFolder() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PROGRAM_FILES, nullptr, SHGFP_TYPE_CURRENT,
                                  folder))) {
        return std::wstring();
    }
    return folder;
}

// Ignores case, so control names and notification types match in any spelling of their letters.
bool SameName(const std::wstring& a, const wchar_t* b) {
    return ::lstrcmpiW(a.c_str(), b) == 0;
}

// T and kind must name the same class, because the cast checks nothing. A control that is not in
// the layout gives nullptr.
template <typename T>
T* Find(kit::CPaintManagerUI& pm, const wchar_t* name, const wchar_t* kind) {
    kit::CControlUI* control = pm.FindControl(name);
    return control ? static_cast<T*>(control->GetInterface(kind)) : nullptr;
}

}  // namespace

CWndMain::CWndMain() = default;

CWndMain::~CWndMain() {
    // Clears the shared handle only while it is this window's own; a window refused by
    // RefuseUnsuitableSystem never stored it.
    if (mainWindow.load() == GetHWND()) mainWindow.store(nullptr);
}

std::wstring CWndMain::GetSkinFile() {
    // The layout is chosen by language, so the language must be settled before the window is
    // created.
    return L"wnd_main_" + LanguageName() + L".xml";
}

kit::CControlUI* CWndMain::CreateControl(const wchar_t* className) {
    return CreateMainWindowControl(className);
}

// Returns true once it has closed the window, and the caller must then stop at once, since no
// control has been looked up yet. A silent run gets the same exit code without the box. The
// version is tested before the architecture, so an old 32-bit system gets the version message.
bool CWndMain::RefuseUnsuitableSystem() {
    InstallerConfig& config = Config();
    const wchar_t* firstLine = nullptr;
    std::wstring first, second;
    if (IsOldWindows()) {
        first = LookupText(L"MESSAGE_XP_NOT_MATCH");
        second = LookupText(L"MESSAGE_XP_NOT_MATCH_TIPS");
    } else if (!Is64BitWindows() && !config.isX86Package) {
        first = LookupText(L"MESSAGE_ARCH_NOT_MATCH");
    } else {
        return false;
    }
    // Taken only after first has its final text, because an assignment may move the string's
    // buffer.
    firstLine = first.c_str();
    if (!config.silent) {
        const std::wstring ok = LookupText(L"BTN_OK");
        const std::wstring caption = LookupText(L"MESSAGEBOX_CAPITON");
        const std::wstring link = LookupText(L"BTN_GO_DOWNLOAD");
        const int answer = ShowMessageBox(ok.c_str(), nullptr, nullptr, firstLine,
                                          second.empty() ? nullptr : second.c_str(),
                                          caption.c_str(), kWarningOneButton, link.c_str());
        if (answer == kAnswerLink) OpenWithShell(kDownloadUrl);
    }
    exitCode = exit_codes::kNotPossible;
    Close(0);
    return true;
}

// InitWindow and the handlers use these pointers without a null check, except shortcut_, so the
// layout of each language has to carry the controls with the expected classes.
void CWndMain::FindControls() {
    using namespace main_controls;
    closeButton_ = m_pm.FindControl(kClose);
    logoName_ = m_pm.FindControl(kLogoName);
    version1_ = m_pm.FindControl(kVersion1);
    version2_ = m_pm.FindControl(kVersion2);
    description_ = m_pm.FindControl(kDescription);
    pages_ = Find<kit::CTabLayoutUI>(m_pm, kPages, L"TabLayout");
    backgroundLabel_ = m_pm.FindControl(kBackgroundLabel);
    backgroundLayout_ = m_pm.FindControl(kBackgroundLayout);
    agree_ = Find<kit::COptionUI>(m_pm, kAgree, L"Option");
    start_ = m_pm.FindControl(kStart);
    folderPanel_ = m_pm.FindControl(kFolderPanel);
    installPath_ = Find<kit::CEditUI>(m_pm, kInstallPath, L"Edit");
    dataPath_ = Find<kit::CEditUI>(m_pm, kDataPath, L"Edit");
    moreOption_ = Find<kit::COptionUI>(m_pm, kMoreOption, L"Option");
    percent_ = m_pm.FindControl(kPercent);
    progress_ = Find<kit::CProgressUI>(m_pm, kProgress, L"Progress");
    shortcut_ = Find<kit::COptionUI>(m_pm, kShortcut, L"Option");
}

void CWndMain::InitWindow() {
    InstallerConfig& config = Config();
    config.isX86Package = InstallerConfig::kBuildIsX86Package;
    // Must come before ReadAppPath, which reads under the suffixed key. The key is replaced in
    // place, so a second pass would start from an already suffixed one.
    config.productRegKey = SuffixedProductRegKey(config.productRegKey, config.isX86Package);
    if (RefuseUnsuitableSystem()) return;

    // Published only once the system has been accepted; OnClick posts the agreement and privacy
    // messages to this handle.
    mainWindow.store(GetHWND());
    SetIcon(kSetupIconId);
    FindControls();
    GiveAccessibleNames(m_pm);

    const std::wstring registered = ReadAppPath(config.productRegKey);
    // Two different facts are needed: registered tells whether the product is there at all, while
    // trusted is empty unless the guard accepted the folder. A silent run stops on the first
    // alone.
    const std::wstring trusted = TrustedRegisteredFolder(registered);
    const InstallDirProposal proposal =
        ProposeInstallDir(registered, !trusted.empty(), ProgramFilesFolder(), config.isX86Package,
                          config.productDirName, config.silent);
    if (proposal.alreadyInstalledSilent) {
        exitCode = exit_codes::kAlreadyInstalled;
        Close(0);
        return;
    }
    // The configuration and the two edit fields start out with the same folders; from here on the
    // user may change the fields.
    config.installDir = proposal.folder;
    config.userDataDir = ProposeUserDataDir(trusted);

    version1_->SetText(config.versionLabel);
    version2_->SetText(config.versionLabel);
    for (kit::CEditUI* edit : {installPath_, dataPath_}) {
        edit->SetEnabled(true);
        edit->SetReadOnly(false);
    }
    installPath_->SetText(config.installDir);
    dataPath_->SetText(config.userDataDir);
    pages_->SelectItem(kPageBeforeInstall);
    // A timer comes only once the queue is empty, so after the first paint.
    if (!config.silent) ::SetTimer(GetHWND(), kPreloadTimerId, 0, nullptr);

    // A silent run has no click on the start button, so the checks begin here. They come last
    // because they are handed this window and its path fields must already be filled.
    if (config.silent) RunStartChecks(*this);
}

std::wstring CWndMain::InstallPathText() const {
    return installPath_->GetText();
}

std::wstring CWndMain::DataPathText() const {
    return dataPath_->GetText();
}

// Resets what the installing page needs and marks the installation as running. Both surfaces start
// with banner 1, so nothing changes visibly until the first banner tick brings in the next one.
void CWndMain::SwitchToInstalling() {
    moreOption_->Selected(false, true);
    pages_->SelectItem(kPageInstalling);
    closeButton_->SetVisible(false);
    description_->SetText(LookupText(L"DES_TEXT1"));
    backgroundLabel_->SetBkImage(BannerFile(1));
    backgroundLayout_->SetBkImage(BannerFile(1));
    ::SetTimer(GetHWND(), kBannerTimerId, kBannerTimerMs, nullptr);
    installStarted_ = true;
    // From here until FinishInstallation, OnClose and the session messages treat the installation
    // as running.
    installing_ = true;
    cancelRequested_ = false;
    endedForSession_ = false;
}

void CWndMain::HoldLoadingBox(CLoadingBox* box) {
    // The completion message finishes only the box held at that time. One that is replaced has to
    // be finished now, or its ShowModal would wait without end.
    if (loadingBox_ && loadingBox_ != box) loadingBox_->Finish();
    loadingBox_ = box;
}

void CWndMain::ForgetLoadingBox(CLoadingBox* box) {
    // The completion handler may already have cleared the pointer, or another box may have taken
    // its place; that one must stay held.
    if (loadingBox_ == box) loadingBox_ = nullptr;
}

unsigned CWndMain::TakeRefusedGenerations() {
    // Reading resets the value to zero, so one removal's answer cannot be taken twice.
    return std::exchange(refusedGenerations_, 0u);
}

void CWndMain::Notify(kit::TNotifyUI& msg) {
    if (!msg.pSender) return;
    const std::wstring& name = msg.pSender->GetName();
    if (SameName(msg.sType, L"click")) {
        OnClick(name);
    } else if (SameName(msg.sType, L"selectchanged")) {
        // The option holds the panel's state. The more button and SwitchToInstalling only change
        // the option, and the panel follows from here.
        if (SameName(name, main_controls::kMoreOption)) {
            ShowFolderPanel(moreOption_->IsSelected());
        } else if (SameName(name, main_controls::kAgree)) {
            // The start button is usable only while the agreement is ticked.
            start_->SetEnabled(agree_->IsSelected());
        }
    }
}

void CWndMain::OnClick(const std::wstring& name) {
    using namespace main_controls;
    InstallerConfig& config = Config();
    if (SameName(name, kClose)) {
        // Leaving from the finished page still creates the shortcut; leaving earlier records that
        // nothing was installed.
        if (pages_->GetCurSel() == kPageFinished) {
            CreateDesktopShortcutNow();
        } else {
            exitCode = exit_codes::kNotPossible;
        }
        CloseAndQuit();
    } else if (SameName(name, kMoreButton)) {
        moreOption_->Selected(!moreOption_->IsSelected(), true);
    } else if (SameName(name, kStart)) {
        RunStartChecks(*this);
    } else if (SameName(name, kRun)) {
        CreateDesktopShortcutNow();
        // The two parts are joined without a separator, so installDir must end with a backslash.
        OpenWithShell(config.installDir + config.launcherExeName);
        CloseAndQuit();
    } else if (SameName(name, kBrowseInstall) || SameName(name, kBrowseData)) {
        const std::wstring folder = BrowseForFolder(GetHWND());
        // An empty result means nothing was chosen, and the field keeps its text.
        if (!folder.empty()) {
            (SameName(name, kBrowseInstall) ? installPath_ : dataPath_)->SetText(folder);
        }
    } else if (SameName(name, kLicense) || SameName(name, kPrivacy)) {
        // Posted, so that the modal window opens once the click is over.
        if (!mainWindowClosing.load()) {
            ::PostMessageW(mainWindow.load(),
                           SameName(name, kLicense) ? WM_SHOW_AGREEMENT : WM_SHOW_PRIVACY, 0, 0);
        }
    }
}

void CWndMain::CreateDesktopShortcutNow() {
    // A layout without the shortcut box counts as unticked. The current page is passed along, so
    // callers must have switched pages first.
    CreateDesktopShortcut(Config().installDir, pages_->GetCurSel(),
                          shortcut_ && shortcut_->IsSelected());
}

void CWndMain::CloseAndQuit() {
    Close(0);
    ::PostQuitMessage(0);
}

void CWndMain::ShowFolderPanel(bool open) {
    folderPanel_->SetVisible(open);
    // The size depends on the panel's state and on the primary monitor's snapped DPI, not on the
    // monitor the window is on.
    const SIZE size = MainWindowSize(open, SnapDpi(kit::CPaintManagerUI::GetPrimaryMonitorDPI()));
    ResizeClient(size.cx, size.cy);
    ::InvalidateRect(GetHWND(), nullptr, FALSE);
}

// Returns the chosen folder with a closing backslash, or an empty string when the user cancels or
// the choice has no file-system path. The new dialog style needs COM initialised as a
// single-threaded apartment on this thread.
std::wstring CWndMain::BrowseForFolder(HWND owner) {
    BROWSEINFOW info = {};
    info.hwndOwner = owner;
    info.lpszTitle = L"";
    info.ulFlags = BIF_NEWDIALOGSTYLE | BIF_EDITBOX | BIF_RETURNONLYFSDIRS;
    // The shell allocates the item list and leaves it to the caller, so the holder frees it on
    // every return.
    UniqueCoTaskMemory<ITEMIDLIST> chosen(::SHBrowseForFolderW(&info));
    if (!chosen) return std::wstring();
    wchar_t path[MAX_PATH] = {};
    if (!::SHGetPathFromIDListW(chosen.get(), path) || path[0] == L'\0') return std::wstring();
    std::wstring folder(path);
    // A drive root such as "D:\" already ends with a backslash and stays as it is; "D:\Apps"
    // becomes "D:\Apps\".
    if (folder.back() != L'\\') folder += L'\\';
    return folder;
}

void CWndMain::OnProgress(int percent) {
    wchar_t text[64];
    std::swprintf(text, 64, L"\u6b63\u5728\u5b89\u88c5 ... %d%%", percent);
    // A cancellation's text stays while the rollback runs.
    if (!cancelRequested_) percent_->SetText(text);
    // The bar follows the reported value even after a cancellation; only the text is held back.
    progress_->SetValue(percent);
}

void CWndMain::OnInstallDone(LPARAM lParam) {
    // The message hands over ownership of the task, which is deleted when this method ends. A null
    // task counts as a failed extraction.
    std::unique_ptr<InstallTask> task(reinterpret_cast<InstallTask*>(lParam));
    // The state is settled before the error box opens, because messages handled while the box is
    // up must no longer find an installation running.
    const FinishPlan plan = FinishInstallation(task ? task->result : kExtractionFailed);
    if (plan.errorBox) {
        const std::wstring text = LookupText(L"MESSAGEBOX_INSTERROR_TEXT");
        const std::wstring caption = LookupText(L"MESSAGEBOX_CAPITON");
        const std::wstring ok = LookupText(L"BTN_OK");
        ShowMessageBox(ok.c_str(), nullptr, GetHWND(), text.c_str(), nullptr, caption.c_str(),
                       kWarningOneButton, nullptr);
    }
    if (plan.close) Close(0);
}

// The shared end of an installation, for the completion message and for a session end. It updates
// the state, the exit code and the page, but leaves the error box and the closing to the caller
// through the returned plan.
FinishPlan CWndMain::FinishInstallation(int result) {
    installing_ = false;
    closeButton_->SetVisible(true);
    ::KillTimer(GetHWND(), kBannerTimerId);
    ::KillTimer(GetHWND(), kFadeTimerId);
    // The previous exit code goes in as well, so the new one may depend on both.
    exitCode = ExitCodeAfterInstall(result, exitCode);
    const FinishPlan plan = PlanFinish(result, Config().silent, cancelRequested_);
    if (plan.finishedPage) {
        pages_->SelectItem(kPageFinished);
        // The banner and fade timers are stopped above; a later tick would put a banner back over
        // this picture.
        backgroundLayout_->SetBkImage(L"bg_finished.png");
    }
    // Comes after the page switch, because the shortcut call passes on the page that is selected
    // now.
    if (plan.desktopShortcut) CreateDesktopShortcutNow();
    return plan;
}

// Decoding a page-sized picture takes tens of milliseconds; done while the
// user reads the first page, the banners and the finished page then switch
// in without keeping the window from answering during the installation.
void CWndMain::PreloadLaterImages() {
    for (int index = 1; index <= kBannerCount; ++index)
        m_pm.GetImage(BannerFile(index));
    m_pm.GetImage(L"bg_finished.png");
}

void CWndMain::AskToCancel() {
    // OnClose passes this flag to DecideClose, so a close request that arrives while the question
    // is open can be told from the first.
    askingToCancel_ = true;
    const std::wstring cancel = LookupText(L"BTN_CANCEL_INST");
    const std::wstring carryOn = LookupText(L"BTN_CONTINUE");
    const std::wstring question = LookupText(L"MESSAGEBOX_CANCEL_INSTALL_TEXT");
    const std::wstring tips = LookupText(L"MESSAGEBOX_CANCEL_INSTALL_TIPS");
    const std::wstring caption = LookupText(L"MESSAGEBOX_CAPITON");
    const int answer = ShowMessageBox(cancel.c_str(), carryOn.c_str(), GetHWND(), question.c_str(),
                                      tips.c_str(), caption.c_str(), kWarningTwoButtons, nullptr);
    // Cleared before the answer is acted on, since the Close below leads back to OnClose, which
    // reads the flag.
    askingToCancel_ = false;
    if (answer != kAnswerConfirm) return;
    // The installation may have ended while the question was open; the user
    // still wants to leave.
    if (installing_) {
        RequestCancel();
    } else {
        Close(0);
    }
}

// Only asks for the cancellation and returns. installing_ stays true until the result arrives, and
// the atomic flag is the one meant for the code outside this window.
void CWndMain::RequestCancel() {
    cancelRequested_ = true;
    installCancelRequested.store(true);
    percent_->SetText(LookupText(L"MESSAGE_INSTALL_CANCELLING"));
}

// Blocks the window's thread until the installation has ended. If no result can be taken within
// the report's waiting time, the installation counts as cancelled. The finish plan is ignored, so
// neither an error box nor a close gets in the way of the session's end.
void CWndMain::EndInstallationForSession() {
    RequestCancel();
    // The rollback runs to its end before the session may end: answering
    // first would let the system end the process half way.
    (void)WaitForInstallation(INFINITE);
    // Taken here, not from the message loop: a completion handled there
    // would close the window before WM_ENDSESSION, and the system would
    // then end the process with a code of its own while the report leaves.
    const std::optional<int> result = TakeInstallResult(GetHWND(), kUsageReportWaitMs);
    (void)FinishInstallation(result.value_or(kInstallCancelled));
    // installing_ is false by now, so this flag is what tells WM_ENDSESSION that the installation
    // was ended for the session.
    endedForSession_ = true;
}

void CWndMain::OnEndSession(bool ending) {
    if (ending) {
        // The system may end the process as soon as WM_ENDSESSION is
        // answered; ending it here keeps the installation's exit code.
        (void)WaitForInstallWorker(kUsageReportWaitMs);
        EndProcessNow(exitCode);
    }
    // The session goes on, but the installation is over all the same.
    endedForSession_ = false;
    // Both running flags are false at this point, so OnClose no longer sees an installation in
    // progress.
    Close(0);
}

// With bannerIndex_ at 1, the frame puts banner 1 on the lower surface and a still transparent
// banner 2 on the upper one, with the caption DES_TEXT2. The fade then starts from level 0.
// Setting the fade timer again replaces one still running, so a fade that has not finished is cut
// short.
void CWndMain::OnBannerTick() {
    const BannerFrame frame = NextBanner(bannerIndex_);
    bannerIndex_ = frame.index;
    currentBanner_ = frame.banner;
    backgroundLabel_->SetBkImage(frame.under);
    backgroundLayout_->SetBkImage(frame.over);
    description_->SetText(LookupText(frame.captionId));
    fadeLevel_ = 0;
    ::SetTimer(GetHWND(), kFadeTimerId, kFadeTimerMs, nullptr);
}

void CWndMain::OnFadeTick() {
    const FadeFrame frame = NextFade(fadeLevel_, currentBanner_);
    fadeLevel_ = frame.level;
    // Stops the timer at the opaque level, but the last image is still set below, so the fade ends
    // fully visible.
    if (frame.done) ::KillTimer(GetHWND(), kFadeTimerId);
    backgroundLayout_->SetBkImage(frame.image);
}

void CWndMain::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
    // The low word holds the new DPI. The scale has to be set before Relayout, which would
    // otherwise work with the old one.
    m_pm.SetDPI(SnapDpi(LOWORD(wParam)));
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (suggested) {
        ::SetWindowPos(GetHWND(), nullptr, suggested->left, suggested->top,
                       suggested->right - suggested->left, suggested->bottom - suggested->top,
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_pm.Relayout();
}

LRESULT CWndMain::HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    // Messages count as handled by default, so a case that wants the normal processing has to set
    // this back to false.
    handled = true;
    switch (message) {
        case WM_INSTALL_PROGRESS:
            OnProgress(static_cast<int>(wParam));
            return 0;
        case WM_INSTALL_DONE:
            OnInstallDone(lParam);
            return 0;
        case WM_SHOW_AGREEMENT:
            ShowAgreementWindow(GetHWND());
            return 0;
        case WM_SHOW_PRIVACY:
            ShowPrivacyWindow(GetHWND());
            return 0;
        case WM_OLD_REMOVAL_DONE:
            // Stored before Finish, because the code waiting behind the box reads the value as
            // soon as ShowModal returns.
            refusedGenerations_ = static_cast<unsigned>(wParam);
            if (loadingBox_) loadingBox_->Finish();
            // The box belongs to the code that opened it and is deleted there, so the pointer is
            // dropped here.
            loadingBox_ = nullptr;
            return 0;
        case WM_TIMER:
            if (wParam == kBannerTimerId) {
                OnBannerTick();
            } else if (wParam == kFadeTimerId) {
                OnFadeTick();
            } else if (wParam == kPreloadTimerId) {
                ::KillTimer(GetHWND(), kPreloadTimerId);
                PreloadLaterImages();
            }
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(wParam, lParam);
            return 0;
        case WM_QUERYENDSESSION:
            // Outside the installation the session ends as it always did.
            if (installing_) {
                // TRUE lets the session end, and it is returned only after the installation has
                // been wound up.
                EndInstallationForSession();
                return TRUE;
            }
            handled = false;
            return 0;
        case WM_ENDSESSION:
            // One that no WM_QUERYENDSESSION went before finds the installation
            // still running.
            if (installing_ && wParam) EndInstallationForSession();
            // The call above sets this flag, so an installation ended only now goes straight on to
            // OnEndSession.
            if (endedForSession_) {
                OnEndSession(wParam != FALSE);
                return 0;
            }
            handled = false;
            return 0;
        default:
            handled = false;
            return 0;
    }
}

// Each close request is weighed by DecideClose. Only the Close action hands the message on; in the
// other cases it is swallowed and the window stays open, perhaps to be closed by a later request.
LRESULT CWndMain::OnClose(UINT, WPARAM, LPARAM, bool& handled) {
    handled = true;
    // Once ended for the session's end, the window waits for WM_ENDSESSION.
    const bool running = installing_ || endedForSession_;
    switch (DecideClose(running, Config().silent, cancelRequested_, askingToCancel_)) {
        case CloseAction::Close:
            // Set before the window goes, so that OnClick posts no further agreement or privacy
            // message to it.
            mainWindowClosing.store(true);
            ::PostQuitMessage(0);
            handled = false;
            break;
        case CloseAction::Ask:
            AskToCancel();
            break;
        case CloseAction::Cancel:
            RequestCancel();
            break;
        case CloseAction::Ignore:
            break;
    }
    return 0;
}

LRESULT CWndMain::OnSysCommand(UINT, WPARAM wParam, LPARAM, bool& handled) {
    // Swallows maximising, as the layout has fixed sizes. The low four bits belong to the system
    // and are masked off, so 0xF032 counts as SC_MAXIMIZE, 0xF030.
    handled = (wParam & 0xFFF0) == SC_MAXIMIZE;
    return 0;
}

}  // namespace tarn
