// The project core's enabling of buttons and menu items, and the contextual menu's commands.

#include "windows/project/ProjectCore.h"

#include "foundation/Utilities.h"
#include "model/HierList.h"
#include "ui/EditorsHost.h"
#include "ui/PageEditorWindow.h"

namespace {

// Case is ignored, so the menu's "Rename item" and "Show HTML preview" match the "Rename Item" and
// "Show HTML Preview" tested below.
bool Is(const QString& caption, const char* text)
{
    return caption.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

void ProjectCore::ShowItemInfo()
{
    // The row is negative when nothing is selected; the view then gets an empty text, which
    // replaces the ID of the item shown before.
    const int row = pList.ListIndex();
    const FolderRefPtr node = row >= 0 ? pList.RowTag(row) : nullptr;
    pView.ShowItemInfo(node ? QStringLiteral("Item ID: ") + Utilities::FormatAsInteger(node->id) : QString());
}

// New Page depends on a current book alone, since MakeNewPage selects row 0 itself when no row is
// chosen. The other three act on the selected row and need one. Row 0 counts too: Delete is
// enabled there, and DeleteSelected answers with an alert.
void ProjectCore::HandlePageListChange()
{
    ShowItemInfo();
    const int row = pList.ListIndex();
    pView.EnableButton(ProjectView::Button::NewPage, CurrentBook() != nullptr);
    pView.EnableButton(ProjectView::Button::Edit, row >= 0);
    pView.EnableButton(ProjectView::Button::Delete, row >= 0);
    pView.EnableButton(ProjectView::Button::Rename, row >= 0);
}

PageTreeRules::MenuInputs ProjectCore::MenuInputs(bool booksListHasFocus) const
{
    PageTreeRules::MenuInputs in;
    in.quitInited = QuitInited;
    in.booksListHasFocus = booksListHasFocus;
    in.bookRowSelected = pView.SelectedBook() >= 0;
    in.pageRowCount = pList.ListCount();
    in.pageListIndex = pList.ListIndex();
    in.hasBook = HasBook();
    in.building = TreeLocked();
    // Without a current book the fields set in this block keep the defaults MenuInputs gives them.
    if (const std::shared_ptr<BookSettings> book = CurrentBook()) {
        in.appleHelpTarget = book->Target().compare(u"Apple Help Viewer", Qt::CaseInsensitive) == 0;
        in.appleBundle = book->isAppleBundle;
        in.hasTitle = !book->Title().isEmpty();
        in.hasDestFolder = !book->DestFolder().isEmpty();
    }
    return in;
}

// Each pair is a caption and whether it is enabled. An empty chapter at row 3 gives New Page, New
// Chapter, Delete Item, Rename item, a separator, Convert to page, a separator, then the preview
// and Clear all checks. HandleContextualMenuAction finds the command by caption, so a caption
// changed here must change there too.
QList<std::pair<QString, bool>> ProjectCore::ContextualMenu()
{
    const FolderRefPtr node = SelectedNode();
    const int row = pList.ListIndex();
    // While a build runs only the preview, which changes nothing, stays on.
    const bool locked = TreeLocked();
    QList<std::pair<QString, bool>> items;
    const auto add = [&items, locked](const QString& caption) {
        items.append({ caption, caption == u"-" || caption == u"Show HTML preview" || !locked });
    };
    add(QStringLiteral("New Page"));
    add(QStringLiteral("New Chapter"));
    if (node)
        add(QStringLiteral("Delete Item"));
    add(QStringLiteral("Rename item"));
    add(QStringLiteral("-"));
    bool convert = false;
    // A chapter can become a page only when it holds nothing, as a page has no place for children;
    // row 0, the index, is never offered this.
    if (node && row >= 1 && node->directory && node->IsEmpty()) {
        add(QStringLiteral("Convert to page"));
        convert = true;
    } else if (node && !node->directory) {
        add(QStringLiteral("Convert to chapter"));
        convert = true;
    }
    if (convert)
        add(QStringLiteral("-"));
    add(QStringLiteral("Show HTML preview"));
    add(QStringLiteral("Clear all checks"));
    const QList<PageEditorWindow*> editors = pEditors.EditorsFrontToBack();
    // Only the frontmost editor counts: text selected in an editor behind it does not bring up the
    // link command.
    if (!editors.isEmpty() && editors.first()->HasSelectedText()) {
        add(QStringLiteral("-"));
        // This item bypasses add because it has a condition of its own besides the lock: the
        // selection must not lie in a tag.
        items.append({ QStringLiteral("Link page to selected text"), !locked && !editors.first()->SelectionInTag() });
    }
    return items;
}

// True means the caption was dealt with, and an empty caption counts as that. An unknown one, the
// separator's "-" included, gives false.
bool ProjectCore::HandleContextualMenuAction(const QString& caption)
{
    if (caption.isEmpty())
        return true;
    if (Is(caption, "Show HTML Preview")) {
        ShowHTMLPreviewOfListSelection(SelectedRow());
    } else if (Is(caption, "New Page")) {
        MakeNewPage();
    } else if (Is(caption, "New Chapter")) {
        MakeNewChapter();
    } else if (Is(caption, "Delete Item")) {
        DeleteSelected();
    } else if (Is(caption, "Rename Item")) {
        RenameItem();
    } else if (Is(caption, "Convert to page")) {
        ConvertSelected(false);
    } else if (Is(caption, "Convert to chapter")) {
        ConvertSelected(true);
    } else if (Is(caption, "Clear all checks")) {
        ClearAllChecks();
    } else if (Is(caption, "Link page to selected text")) {
        const QList<PageEditorWindow*> editors = pEditors.EditorsFrontToBack();
        // The editors are asked for anew, as the one that was in front when the menu was built may
        // have closed since.
        if (!editors.isEmpty())
            editors.first()->LinkFromList();
    } else {
        return false;
    }
    return true;
}

void ProjectCore::HandleTextBtnAction(const QString& caption)
{
    if (Is(caption, "Page"))
        MakeNewPage();
    else if (Is(caption, "Chapter"))
        MakeNewChapter();
    else if (Is(caption, "Edit"))
        OpenSelectedPage();
    else if (Is(caption, "Delete"))
        DeleteSelected();
    else if (Is(caption, "Rename"))
        RenameItem();
}
