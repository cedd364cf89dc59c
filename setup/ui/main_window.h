// The installer's one top-level window: proposes the folders, starts the
// installation, shows its progress and ends on the finished page. Every
// message the installer's threads post arrives here.
#pragma once

#include <string>

#include "kit/check_box.h"
#include "kit/edit.h"
#include "kit/option.h"
#include "kit/progress.h"
#include "kit/tab_layout.h"
#include "kit/window_impl_base.h"
#include "ui/main_window_rules.h"

namespace tarn {

class CLoadingBox;

// Names of the main window's layout controls.
namespace main_controls {
inline constexpr wchar_t kClose[] = L"btn_close";
inline constexpr wchar_t kLogoName[] = L"label_logoname";
inline constexpr wchar_t kVersion1[] = L"label_version1";
inline constexpr wchar_t kVersion2[] = L"label_version2";
inline constexpr wchar_t kDescription[] = L"label_des";
inline constexpr wchar_t kPages[] = L"tab_main_view";
inline constexpr wchar_t kBackgroundLabel[] = L"background_label";
inline constexpr wchar_t kBackgroundLayout[] = L"background_layout";
inline constexpr wchar_t kAgree[] = L"check_agree";
inline constexpr wchar_t kStart[] = L"btn_start";
inline constexpr wchar_t kFolderPanel[] = L"ver_userdefine";
inline constexpr wchar_t kInstallPath[] = L"edit_installpath";
inline constexpr wchar_t kDataPath[] = L"edit_datapath";
inline constexpr wchar_t kMoreOption[] = L"option_more";
inline constexpr wchar_t kPercent[] = L"label_install_percent";
inline constexpr wchar_t kProgress[] = L"pro_install";
inline constexpr wchar_t kShortcut[] = L"check_shortcut";
inline constexpr wchar_t kMoreButton[] = L"btn_more";
inline constexpr wchar_t kRun[] = L"btn_run";
inline constexpr wchar_t kBrowseInstall[] = L"btn_browseinstpath";
inline constexpr wchar_t kBrowseData[] = L"btn_browsedatapath";
inline constexpr wchar_t kLicense[] = L"btn_liscense";
inline constexpr wchar_t kPrivacy[] = L"btn_privacy";
}  // namespace main_controls

// Pages of tab_main_view.
constexpr int kPageBeforeInstall = 0;
constexpr int kPageInstalling = 1;
constexpr int kPageFinished = 2;

// The program's icon resource.
constexpr UINT kSetupIconId = 103;

class CWndMain : public kit::WindowImplBase {
public:
    CWndMain();
    ~CWndMain() override;

    // What the user typed in the two folder edits.
    std::wstring InstallPathText() const;
    std::wstring DataPathText() const;
    // The installing page with the first banner; the banner timer starts.
    void SwitchToInstalling();
    // Holds the loading box of the up-front removal so that the removal's
    // completion message can close it; a box held before is closed first.
    void HoldLoadingBox(CLoadingBox* box);
    // Forgets the box without closing it (its owner deletes it).
    void ForgetLoadingBox(CLoadingBox* box);
    // The earlier generations the last up-front removal left registered, one
    // bit per place in RemovalOrder; cleared by taking them.
    unsigned TakeRefusedGenerations();
    // True from the installing page on: a worker was started, or its failure
    // to start was posted as its completion.
    bool InstallationStarted() const { return installStarted_; }

    // The folder the user picks, ending with a backslash; empty on cancel.
    std::wstring BrowseForFolder(HWND owner);

protected:
    const wchar_t* GetWindowClassName() const override { return L"TarnToolsInstaller"; }
    std::wstring GetSkinFile() override;
    void InitWindow() override;
    void Notify(kit::TNotifyUI& msg) override;
    kit::CControlUI* CreateControl(const wchar_t* className) override;
    LRESULT HandleCustomMessage(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    bool RefuseUnsuitableSystem();
    void FindControls();
    void OnClick(const std::wstring& name);
    void ShowFolderPanel(bool open);
    void OnProgress(int percent);
    void OnInstallDone(LPARAM task);
    FinishPlan FinishInstallation(int result);
    void OnBannerTick();
    void OnFadeTick();
    void PreloadLaterImages();
    void OnDpiChanged(WPARAM wParam, LPARAM lParam);
    void CreateDesktopShortcutNow();
    void CloseAndQuit();
    void AskToCancel();
    void RequestCancel();
    void EndInstallationForSession();
    void OnEndSession(bool ending);

    kit::CControlUI* closeButton_ = nullptr;
    kit::CControlUI* logoName_ = nullptr;
    kit::CControlUI* version1_ = nullptr;
    kit::CControlUI* version2_ = nullptr;
    kit::CControlUI* description_ = nullptr;
    kit::CTabLayoutUI* pages_ = nullptr;
    CLoadingBox* loadingBox_ = nullptr;
    kit::CControlUI* backgroundLabel_ = nullptr;
    kit::CControlUI* backgroundLayout_ = nullptr;
    int bannerIndex_ = 1;
    int fadeLevel_ = 0;
    std::wstring currentBanner_;
    kit::COptionUI* agree_ = nullptr;
    kit::CControlUI* start_ = nullptr;
    kit::CControlUI* folderPanel_ = nullptr;
    kit::CEditUI* installPath_ = nullptr;
    kit::CEditUI* dataPath_ = nullptr;
    kit::COptionUI* moreOption_ = nullptr;
    kit::CControlUI* percent_ = nullptr;
    kit::CProgressUI* progress_ = nullptr;
    kit::COptionUI* shortcut_ = nullptr;
    bool installStarted_ = false;
    // From the worker's start to its completion message.
    bool installing_ = false;
    bool cancelRequested_ = false;
    bool askingToCancel_ = false;
    // The installation was ended for the session's end, which may yet be
    // called off.
    bool endedForSession_ = false;
    unsigned refusedGenerations_ = 0;
};

}  // namespace tarn
