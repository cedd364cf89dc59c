// Names screen readers announce for the controls of the installer's windows
// that show neither text nor a tooltip (image buttons, edits, the logo).
#pragma once

#include <string>

namespace tarn::kit {
class CPaintManagerUI;
}

namespace tarn {

struct AccessibleNameEntry {
    const wchar_t* control;
    const wchar_t* textId;  // language bundle id
};

// Every control of the skin's layouts that needs a name, with its text id.
const AccessibleNameEntry* AccessibleNameTable(size_t* count);
// Gives each control of the window that appears in the table its name.
void GiveAccessibleNames(kit::CPaintManagerUI& manager);

}  // namespace tarn
