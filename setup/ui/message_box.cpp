/*
 * Runs the installer's modal boxes from start to finish. Both functions keep a CMessageBox on the
 * stack, create its window, fill it from PlanMessageBox, show it and read the answer once the
 * modal loop is over. Create has to come before Apply, which writes to controls that InitWindow
 * must have looked up.
 */
#include "ui/message_box.h"

#include "ui/message_box_window.h"
#include "ui/snap_dpi.h"

namespace tarn {
namespace {

constexpr DWORD kBoxStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
// 32 + 4: the question icon and two buttons.
constexpr UINT kOptionBoxFlags = 36;

void ScaleCentreAndShow(CMessageBox& box) {
    box.GetPaintManager().SetDPI(SnapDpi(kit::CPaintManagerUI::GetPrimaryMonitorDPI()));
    box.CenterWindow();
    box.ShowModal();
}

}  // namespace

int ShowMessageBox(const wchar_t* confirmText, const wchar_t* secondText, HWND owner,
                   const wchar_t* firstLine, const wchar_t* secondLine, const wchar_t* caption,
                   UINT flags, const wchar_t* linkText) {
    CMessageBox box;
    // A box that could not be created gives the same 0 as one closed by the system close command.
    if (!box.Create(owner, L"", kBoxStyle, 0, 0, 0, 480, 178)) return 0;
    MessageBoxTexts texts;
    texts.confirm = confirmText;
    texts.second = secondText;
    texts.firstLine = firstLine;
    texts.secondLine = secondLine;
    texts.caption = caption;
    texts.link = linkText;
    box.Apply(PlanMessageBox(texts, flags));
    ScaleCentreAndShow(box);
    return box.answer();
}

int ShowOptionBox(const wchar_t* secondText, const wchar_t* firstOption, HWND owner,
                  const wchar_t* firstLine, const wchar_t* caption, const wchar_t* confirmText,
                  const wchar_t* secondOption) {
    CMessageBox box;
    if (!box.Create(owner, L"", kBoxStyle, 0, 0, 0, 480, 234)) return 0;
    MessageBoxTexts texts;
    texts.confirm = confirmText;
    texts.second = secondText;
    texts.firstLine = firstLine;
    texts.caption = caption;
    texts.firstOption = firstOption;
    texts.secondOption = secondOption;
    box.Apply(PlanMessageBox(texts, kOptionBoxFlags));
    box.ResizeClient(466, 220);
    ScaleCentreAndShow(box);
    return box.answer();
}

}  // namespace tarn
