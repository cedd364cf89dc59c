/*
 * Maps the multiline attribute onto DrawText format flags in textStyle_ and leaves other
 * attributes to the label.
 */
#include "kit/text.h"

#include <cwchar>

#include "kit/attribute_parse.h"

namespace tarn::kit {

CControlUI* CTextUI::GetInterface(const wchar_t* name) {
    if (std::wcscmp(name, L"Text") == 0) return this;
    return CLabelUI::GetInterface(name);
}

void CTextUI::SetAttribute(const wchar_t* name, const wchar_t* value) {
    if (std::wcscmp(name, L"multiline") == 0) {
        if (ParseBool(value).value_or(false)) {
            // DT_VCENTER works only together with DT_SINGLELINE, so both go when wrapping is
            // turned on.
            textStyle_ =
                (textStyle_ & ~static_cast<UINT>(DT_SINGLELINE | DT_VCENTER)) | DT_WORDBREAK;
        } else {
            textStyle_ = (textStyle_ & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE;
        }
        return;
    }
    CLabelUI::SetAttribute(name, value);
}

}  // namespace tarn::kit
