// A wait display with a spinning ring, shown while something runs behind it.
#pragma once

#include <string>

#include "kit/window_impl_base.h"

namespace tarn {

// Created on the heap by its user, shown with ShowModal, closed by whoever
// the wait is for with Finish(), and deleted by its user once ShowModal has
// returned. Until then it refuses every close request (Alt+F4, the system
// menu, WM_CLOSE from anywhere): what it waits for is still running.
class CLoadingBox : public kit::WindowImplBase {
public:
    CLoadingBox() = default;

    void SetCaption(const std::wstring& caption);
    void SetInfo(const std::wstring& info);
    // The wait is over: the box closes with code 0.
    void Finish();

protected:
    const wchar_t* GetWindowClassName() const override { return L"loadingbox"; }
    std::wstring GetSkinFile() override { return L"loadingbox.xml"; }
    void InitWindow() override;
    kit::CControlUI* CreateControl(const wchar_t* className) override;
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT OnClose(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;
    LRESULT OnSysCommand(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    kit::CControlUI* caption_ = nullptr;
    kit::CControlUI* info_ = nullptr;
    kit::CControlUI* ring_ = nullptr;
    bool finished_ = false;
};

}  // namespace tarn
