/*
 * Compares two views of one directory entry, the listing's and the open handle's, and picks the
 * one action the removal takes. The tests run in a fixed order, link, replacement, folder, file,
 * and the first match decides, so a link to a folder is recognised before any mismatch is looked
 * at.
 */
#include "install/folder_tree_rules.h"

namespace tarn {
namespace {

bool IsFolder(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool IsLink(DWORD attributes) {
    return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool IsKnownId(std::uint64_t id) {
    return id != 0 && id != ~std::uint64_t{0};
}

}  // namespace

TreeEntryAction DecideTreeEntry(const TreeEntryFacts& listed, const TreeEntryFacts& opened) {
    const bool folder = IsFolder(listed.attributes) || IsFolder(opened.attributes);
    // Removing a link through a handle opened without following it takes
    // the link alone, whatever stands behind it now.
    if (folder && (IsLink(listed.attributes) || IsLink(opened.attributes))) {
        return TreeEntryAction::RemoveLink;
    }
    if (IsFolder(listed.attributes) != IsFolder(opened.attributes)) return TreeEntryAction::Changed;
    // Ids count only when both are known: 0 against 42 passes, 41 against 42 is a change.
    if (IsKnownId(listed.id) && IsKnownId(opened.id) && listed.id != opened.id) {
        return TreeEntryAction::Changed;
    }
    if (folder) return TreeEntryAction::Descend;
    if (opened.attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) {
        return TreeEntryAction::Keep;
    }
    return TreeEntryAction::DeleteFile;
}

}  // namespace tarn
