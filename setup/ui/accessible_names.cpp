/*
 * Pairs control names with language-bundle ids in one table for several windows and skips the
 * entries whose control a window does not have.
 */
#include "ui/accessible_names.h"

#include "kit/paint_manager.h"
#include "text/language_bundle.h"

namespace tarn {
namespace {

constexpr AccessibleNameEntry kNames[] = {
    {L"btn_close", L"A11Y_CLOSE"},
    {L"option_more", L"A11Y_MORE_OPTIONS"},
    {L"edit_installpath", L"A11Y_INSTALL_PATH"},
    {L"edit_datapath", L"A11Y_DATA_PATH"},
    {L"label_logoname", L"A11Y_PRODUCT_NAME"},
    {L"agreement_text", L"A11Y_AGREEMENT_TEXT"},
    {L"privacy_text", L"A11Y_PRIVACY_TEXT"},
};

}  // namespace

const AccessibleNameEntry* AccessibleNameTable(size_t* count) {
    *count = sizeof(kNames) / sizeof(kNames[0]);
    // The table has static storage, so the pointer stays valid and the caller must not free it.
    return kNames;
}

void GiveAccessibleNames(kit::CPaintManagerUI& manager) {
    for (const AccessibleNameEntry& entry : kNames) {
        if (kit::CControlUI* control = manager.FindControl(entry.control)) {
            control->SetAccessibleName(LookupText(entry.textId));
        }
    }
}

}  // namespace tarn
