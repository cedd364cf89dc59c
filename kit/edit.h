// A real system EDIT child window over the control's rectangle; the kit paints
// the rounded background around it and matches the child's colours to it.
#pragma once

#include "kit/gdi_handles.h"
#include "kit/label.h"
#include "kit/paint_manager.h"

namespace tarn::kit {

class CEditUI : public CLabelUI, public INativeChild {
public:
    CEditUI();
    ~CEditUI() override;

    const wchar_t* GetClass() const override { return L"EditUI"; }
    CControlUI* GetInterface(const wchar_t* name) override;
    void SetAttribute(const wchar_t* name, const wchar_t* value) override;
    void SetManager(CPaintManagerUI* manager, CControlUI* parent) override;
    bool IsInteractive() const override { return true; }
    // Gives the system edit the keyboard focus.
    bool PerformClick() override;

    std::wstring GetText() const override;
    void SetText(const std::wstring& text) override;
    void SetEnabled(bool enabled) override;
    void SetReadOnly(bool readOnly);
    bool IsReadOnly() const { return readOnly_; }
    void SetMaxChar(int count);

    void SyncNativeWindow(bool shown) override;
    HWND NativeWindow() const override { return edit_; }
    HBRUSH ChildColors(HDC dc) override;
    void ChildCommand(UINT code) override;

protected:
    void PaintText(HDC) override {}

private:
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateEditWindow();

    HWND edit_ = nullptr;  // destroyed with the parent window or by this control
    WNDPROC editProc_ = nullptr;
    bool readOnly_ = false;
    int maxChar_ = 255;
    UniqueBrush brush_;
    COLORREF brushColor_ = CLR_INVALID;
};

}  // namespace tarn::kit
