// How the worker threads and the main window talk: message and timer
// numbers, and the few values they share. The workers only ever post.
#pragma once

#include <windows.h>

#include <atomic>

namespace tarn {

// wParam: installProgress truncated to a whole percentage; lParam: -1.
constexpr UINT WM_INSTALL_PROGRESS = 1124;
// lParam: the InstallTask, which belongs to the window from then on.
constexpr UINT WM_INSTALL_DONE = 1126;
constexpr UINT WM_SHOW_AGREEMENT = 1127;
constexpr UINT WM_SHOW_PRIVACY = 1128;
// Closes the loading box of the up-front removal of earlier generations.
// wParam: the generations whose folder was refused and which were therefore
// left registered, one bit per place in RemovalOrder (1 << index).
constexpr UINT WM_OLD_REMOVAL_DONE = 1129;

constexpr UINT_PTR kBannerTimerId = 2023;
constexpr UINT kBannerTimerMs = 3000;
constexpr UINT_PTR kFadeTimerId = 2024;
constexpr UINT kFadeTimerMs = 1;
// Once, when the window first has nothing else to do.
constexpr UINT_PTR kPreloadTimerId = 2025;
constexpr UINT_PTR kLoadingRingTimerId = 100;
constexpr UINT kLoadingRingTimerMs = 50;

// Set when the main window initialises; the window that receives the posts.
extern std::atomic<HWND> mainWindow;
// Set by the main window on its close request; no post is made after it.
extern std::atomic<bool> mainWindowClosing;
// Written by the install worker only (and its extraction callback).
extern std::atomic<float> installProgress;
// Set by the window thread to stop the installation: the worker stops at the
// next item or step, rolls back and ends with kInstallCancelled.
extern std::atomic<bool> installCancelRequested;

// Posts to mainWindow unless the window is closing or not there.
void PostToMainWindow(UINT message, WPARAM wParam, LPARAM lParam);
// Posts WM_INSTALL_PROGRESS with the current installProgress.
void PostInstallProgress();
// Adds to installProgress and posts it.
void AdvanceInstallProgress(float points);

}  // namespace tarn
