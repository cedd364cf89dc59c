// Builds a control tree from a layout file: <Window> attributes, <Include>,
// <Font>, <Default> and the controls.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tarn::kit {

class CControlUI;
class CPaintManagerUI;

// Reads a file by name; the default reads the skin resources.
using FileLoader = std::function<std::optional<std::string>(const std::wstring&)>;
// Makes a control for a class name the kit does not know, or nullptr.
using ControlFactory = std::function<CControlUI*(const wchar_t*)>;

// A control for one of the kit's own class names ("Button", ...), or nullptr.
CControlUI* CreateKitControl(const wchar_t* className);

// The root control of the layout, with the window's attributes, fonts and
// defaults stored in manager; nullptr when the file is missing, is not XML or
// has no control. The caller owns the result (normally AttachRoot).
CControlUI* BuildLayout(const std::wstring& file, CPaintManagerUI& manager,
                        const ControlFactory& factory, const FileLoader& loader = {});

}  // namespace tarn::kit
