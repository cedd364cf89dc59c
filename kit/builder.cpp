/*
 * Turns a layout file into a tree of controls and fills the paint manager with what the tree
 * relies on. BuildLayout parses the file, stores the window attributes, collects fonts and default
 * attributes, and only then builds the first usable control. BuildControl recurses through the
 * elements, applying the class defaults before the element's own attributes. The parsed documents
 * are local and vanish on return, so whatever takes a name or value from them must copy what it
 * keeps.
 */
#include "kit/builder.h"

#include <pugixml.hpp>

#include <cwchar>
#include <memory>

#include "kit/attribute_parse.h"
#include "kit/button.h"
#include "kit/check_box.h"
#include "kit/container.h"
#include "kit/edit.h"
#include "kit/horizontal_layout.h"
#include "kit/label.h"
#include "kit/option.h"
#include "kit/paint_manager.h"
#include "kit/progress.h"
#include "kit/resource_zip.h"
#include "kit/tab_layout.h"
#include "kit/text.h"
#include "kit/text_view.h"
#include "kit/vertical_layout.h"
#include "kit/web_browser.h"

namespace tarn::kit {
namespace {

bool Is(const wchar_t* a, const wchar_t* b) {
    return std::wcscmp(a, b) == 0;
}

// A given loader replaces the resource reader entirely; there is no second try when it finds
// nothing. False covers both a missing file and a parse error. The bytes are always read as UTF-8,
// and the document keeps its own copy of them, so the local buffer may go.
bool LoadXml(const std::wstring& file, const FileLoader& loader, pugi::xml_document& document) {
    std::optional<std::string> bytes = loader ? loader(file) : ReadResourceFile(file);
    if (!bytes) return false;
    return static_cast<bool>(document.load_buffer(bytes->data(), bytes->size(), pugi::parse_default,
                                                  pugi::encoding_utf8));
}

// A number or flag that does not parse falls back: id 0, size 12, not bold, not the default font.
// The font is added even then.
void ReadFont(const pugi::xml_node& node, CPaintManagerUI& manager) {
    FontAttributes font;
    font.id = ParseInt(node.attribute(L"id").value()).value_or(0);
    font.name = node.attribute(L"name").value();
    font.size = ParseInt(node.attribute(L"size").value()).value_or(12);
    font.bold = ParseBool(node.attribute(L"bold").value()).value_or(false);
    font.isDefault = ParseBool(node.attribute(L"default").value()).value_or(false);
    manager.AddFont(font);
}

// <Font> and <Default> children, from the layout itself or an included file.
void ReadShared(const pugi::xml_node& window, CPaintManagerUI& manager, const FileLoader& loader,
                int depth) {
    // Included files are read at the place of their <Include>, so entries reach the manager in
    // document order.
    for (pugi::xml_node node : window.children()) {
        if (Is(node.name(), L"Font")) {
            ReadFont(node, manager);
        } else if (Is(node.name(), L"Default")) {
            // The name is the element name of a control class, and the value is an attribute list
            // that ApplyAttributeList takes apart when such a control is built.
            manager.AddDefaultAttributes(node.attribute(L"name").value(),
                                         node.attribute(L"value").value());
        } else if (Is(node.name(), L"Include") && depth < 4) {
            // The layout is depth 0 and includes are followed from depths 0 to 3, so at most four
            // files nest below it and a file that includes itself comes to an end. An include that
            // cannot be loaded is skipped. Only shared entries are taken from an included file;
            // its controls and root attributes are ignored.
            pugi::xml_document included;
            if (LoadXml(node.attribute(L"source").value(), loader, included)) {
                pugi::xml_node root = included.document_element();
                ReadShared(root, manager, loader, depth + 1);
            }
        }
    }
}

// A size, rectangle or colour that does not parse leaves the value already in out, whereas a bad
// shadowsize becomes 0. Unknown names are ignored.
void ReadWindowAttributes(const pugi::xml_node& window, WindowAttributes& out) {
    for (pugi::xml_attribute attribute : window.attributes()) {
        const wchar_t* name = attribute.name();
        const wchar_t* value = attribute.value();
        if (Is(name, L"size")) {
            if (auto size = ParseSize(value)) out.size = *size;
        } else if (Is(name, L"caption")) {
            if (auto rect = ParseRect(value)) out.caption = *rect;
        } else if (Is(name, L"roundcorner")) {
            if (auto size = ParseSize(value)) out.roundCorner = *size;
        } else if (Is(name, L"shadowimage")) {
            out.shadowImage = value;
        } else if (Is(name, L"shadowsize")) {
            out.shadowSize = ParseInt(value).value_or(0);
        } else if (Is(name, L"shadowcorner")) {
            if (auto rect = ParseRect(value)) out.shadowCorner = *rect;
        } else if (Is(name, L"defaulttextcolor")) {
            if (auto color = ParseColor(value)) out.defaultTextColor = *color;
        } else if (Is(name, L"bkcolor")) {
            if (auto color = ParseColor(value)) out.bkColor = *color;
        } else if (Is(name, L"bkimage")) {
            out.bkImage = value;
        } else if (Is(name, L"focuscolor")) {
            if (auto color = ParseColor(value)) out.focusColor = *color;
        }
    }
}

bool IsSharedElement(const wchar_t* name) {
    return Is(name, L"Font") || Is(name, L"Default") || Is(name, L"Include");
}

// Applies "key=\"value\" key2=\"value\"" lists as <Default> values hold them.
void ApplyAttributeList(CControlUI& control, const std::wstring& list) {
    // Works through one pair per round. For a="1" b="2" the first = is at 1 and the quotes are at
    // 2 and 4, so key a gets the one character from 3, and the next round starts at 5 and skips
    // the blank. Either quote character may enclose a value, which can then contain the other. The
    // first malformed pair ends the list, but pairs before it stay applied.
    size_t at = 0;
    while (at < list.size()) {
        size_t equals = list.find(L'=', at);
        if (equals == std::wstring::npos || equals + 1 >= list.size()) return;
        size_t keyStart = list.find_first_not_of(L" \t\r\n", at);
        std::wstring key = list.substr(keyStart, equals - keyStart);
        wchar_t quote = list[equals + 1];
        if (quote != L'"' && quote != L'\'') return;
        size_t close = list.find(quote, equals + 2);
        if (close == std::wstring::npos) return;
        control.SetAttribute(key.c_str(), list.substr(equals + 2, close - equals - 2).c_str());
        at = close + 1;
    }
}

CControlUI* BuildControl(const pugi::xml_node& node, CPaintManagerUI& manager,
                         const ControlFactory& factory) {
    const wchar_t* className = node.name();
    // Kit classes come first, so the factory is asked only for names the kit does not know and
    // cannot replace a kit control. The object it returns is owned here and must be deletable with
    // delete.
    std::unique_ptr<CControlUI> control(CreateKitControl(className));
    if (!control && factory) control.reset(factory(className));
    // An unknown class drops its whole subtree, since its children are never visited.
    if (!control) return nullptr;
    // Defaults go first so that the element's own attributes, set after them, override them.
    if (const std::wstring* defaults = manager.GetDefaultAttributes(className)) {
        ApplyAttributeList(*control, *defaults);
    }
    for (pugi::xml_attribute attribute : node.attributes()) {
        control->SetAttribute(attribute.name(), attribute.value());
    }
    auto* container = dynamic_cast<CContainerUI*>(control.get());
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        // Children are built even when this control cannot hold any. The result is a raw pointer
        // that must be either handed to the container or deleted.
        CControlUI* built = BuildControl(child, manager, factory);
        if (!built) continue;
        if (container) {
            container->Add(built);
        } else {
            delete built;
        }
    }
    // Must come after the loop: the attributes were set before any page had been added, so a
    // selection can only be applied now.
    if (auto* tab = dynamic_cast<CTabLayoutUI*>(control.get())) tab->ApplySelection();
    return control.release();
}

}  // namespace

// Names must match exactly, including case. The caller owns the new control.
CControlUI* CreateKitControl(const wchar_t* className) {
    if (Is(className, L"Control")) return new CControlUI;
    if (Is(className, L"Container")) return new CContainerUI;
    if (Is(className, L"Label")) return new CLabelUI;
    if (Is(className, L"Text")) return new CTextUI;
    if (Is(className, L"Button")) return new CButtonUI;
    if (Is(className, L"Option")) return new COptionUI;
    if (Is(className, L"CheckBox")) return new CCheckBoxUI;
    if (Is(className, L"Edit")) return new CEditUI;
    if (Is(className, L"Progress")) return new CProgressUI;
    if (Is(className, L"VerticalLayout")) return new CVerticalLayoutUI;
    if (Is(className, L"HorizontalLayout")) return new CHorizontalLayoutUI;
    if (Is(className, L"TabLayout")) return new CTabLayoutUI;
    if (Is(className, L"WebBrowser")) return new CWebBrowserUI;
    if (Is(className, L"TextView")) return new CTextViewUI;
    return nullptr;
}

CControlUI* BuildLayout(const std::wstring& file, CPaintManagerUI& manager,
                        const ControlFactory& factory, const FileLoader& loader) {
    pugi::xml_document document;
    if (!LoadXml(file, loader, document)) return nullptr;
    pugi::xml_node window = document.document_element();
    if (!Is(window.name(), L"Window")) return nullptr;
    ReadWindowAttributes(window, manager.Attributes());
    // Reads all shared entries before building any control, so a <Default> written below a control
    // in the file still applies to it.
    ReadShared(window, manager, loader, 0);
    for (pugi::xml_node node : window.children()) {
        if (node.type() != pugi::node_element || IsSharedElement(node.name())) continue;
        // The first element that yields a control becomes the root and later ones are ignored. If
        // none does, the attributes, fonts and defaults already stored in the manager stay there.
        if (CControlUI* root = BuildControl(node, manager, factory)) return root;
    }
    return nullptr;
}

}  // namespace tarn::kit
