/*
 * Inserts placeholder tags at the selection, marks tags whose names the library lacks and builds
 * the Placeholders submenu. The library is fetched through pLibraries on each call, and without
 * one text, marks and menu stay as they are. Insertion keeps a fixed order: undo step, text
 * replaced under an IgnoreScope, then the dirty mark.
 */
#include "windows/editor/PlaceholderCommands.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/LibraryStore.h"
#include "model/PageMarkup.h"
#include "model/PlaceholderCheck.h"
#include "ui/controls/HCMenu.h"

#include <QSet>

#include <algorithm>

void PlaceholderCommands::ApplyPlaceHolder(const QString& name)
{
    EditorTextArea& area = pContext.area;
    const int s = area.SelStart();
    const LibraryStore* library = pLibraries.Library();
    if (library == nullptr || !library->PlaceholderDict.HasKey(name))
        return;
    QString t;
    if (!Text::Equals(name, kImageFolderPlaceholder)) {
        t = PageMarkup::PlaceholderTag(name);
    } else {
        t = kImageFolderShortcut;
        // Has to run before isCustomHTML is read below, as it tests the selection start. Declining
        // the prompt still inserts the bare shortcut.
        pSections.CheckWithinZOVHTMLSection(s);
        if (!pContext.state.isCustomHTML
            && pContext.prompts.MyConfirmExplained(QStringLiteral("Add ZOVHTML tags?"),
                QStringLiteral("This shortcut only has meaning within ZOVHTML tags. Would you like to also add ZOVHTML "
                               "tags?"),
                true))
            t = QStringLiteral("<ZOVHTML>") + t + QStringLiteral("</ZOVHTML>");
    }
    // Its own step, so that Undo takes back the tag and nothing typed before it.
    pHistory.FieldModified(QStringLiteral("Text Change"));
    {
        const IgnoreScope ignore(pContext.state);
        area.SetSelText(t);
        // The replacement leaves the start in place, so s still holds: from s = 10 the
        // 13-character [IMAGEFOLDER] puts the caret at 23.
        area.Select(s + int(t.size()), 0);
    }
    pContext.SetDirty(true);
}

void PlaceholderCommands::CheckTextForPlaceholders()
{
    const LibraryStore* library = pLibraries.Library();
    if (library == nullptr)
        return;
    const QStringList names = PlaceholderCheck::MissingNames(pContext.area.Text(), library->PlaceholderDict);
    QSet<QString> missing;
    for (const QString& name : names) {
        // Lines add up over repeated checks, while the set folds case and drops duplicates.
        badPlaceholders.append(PlaceholderCheck::kMissingPrefix + name);
        missing.insert(name.toCaseFolded());
    }
    // The mark is drawn over the tag, never given to it, so a save writes the tag as the writer
    // styled it. The names go with the finder: the area may draw after this editor's logic is gone.
    pContext.area.SetMarkFinder(EditorTextArea::MarkSource::MissingPlaceholders, [missing](const QString& paragraph) {
        // Works on a snapshot of the missing names, so a name added to the library later stays
        // marked until the check runs again.
        QList<EditorTextArea::Mark> marks;
        if (missing.isEmpty())
            return marks;
        for (const PlaceholderCheck::Tag& tag : PlaceholderCheck::FindTags(paragraph)) {
            // Tag positions count from 1 with end one past the tag, marks count from 0: start 5
            // and end 12 give offset 4, length 7.
            if (missing.contains(tag.name.toCaseFolded()))
                marks.append({ tag.start - 1, tag.end - tag.start, Globals::MissingColor, true });
        }
        return marks;
    });
}

bool PlaceholderCommands::HandleCCMenuPlaceholderItems(HCMenu& menu)
{
    const LibraryStore* library = pLibraries.Library();
    if (library == nullptr || library->PlaceholderDict.IsEmpty())
        return false;
    auto submenu = std::make_shared<HCMenu>();
    submenu->FontSize = 11;
    auto item = std::make_shared<ConItem>(QStringLiteral("Placeholders"));
    item->Hierarchical = true;
    item->HierMenu = submenu;
    // The submenu is shared, so entries added after this push still appear under the item.
    menu.Items.push_back(item);
    const auto add = [&submenu](const QString& text) {
        auto entry = std::make_shared<ConItem>(text);
        entry->Font = QStringLiteral("SmallSystem");
        submenu->Items.push_back(entry);
        return entry;
    };
    if (pContext.state.inPlaceholder)
        add(QStringLiteral("Delete Selected Placeholder"));
    QStringList names = library->PlaceholderDict.Keys();
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
    // The delete entry above carries no UserData, which tells it from a placeholder of the same
    // text.
    for (const QString& name : names)
        add(name)->UserData = kMenuTag;
    return !submenu->Items.empty();
}

QString PlaceholderCommands::GlossaryText(const QString& selected) const
{
    return pContext.state.InStyle ? QuickStyles::GetTextFromStyleChunk(selected) : selected;
}
