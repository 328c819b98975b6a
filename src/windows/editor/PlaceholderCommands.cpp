#include "windows/editor/PlaceholderCommands.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/LibraryStore.h"
#include "model/PageMarkup.h"
#include "model/PlaceholderCheck.h"
#include "ui/controls/HCMenu.h"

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
        area.Select(s + int(t.size()), 0);
    }
    pContext.SetDirty(true);
}

void PlaceholderCommands::CheckTextForPlaceholders()
{
    const LibraryStore* library = pLibraries.Library();
    if (library == nullptr)
        return;
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    const IgnoreScope ignore(state);
    const int selStart = area.SelStart();
    const int selLength = area.SelLength();
    for (const PlaceholderCheck::Tag& tag : PlaceholderCheck::FindTags(area.Text())) {
        area.Select(tag.start - 1, tag.end - tag.start);
        if (!library->PlaceholderDict.HasKey(tag.name)) {
            area.SetSelTextColor(Globals::MissingColor);
            area.SetSelBold(true);
            badPlaceholders.append(PlaceholderCheck::kMissingPrefix + tag.name);
        } else if (!state.LinkStarts.contains(tag.start)) {
            area.SetSelTextColor(Color(0x000000));
        }
    }
    area.Select(selStart, selLength);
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
    for (const QString& name : names)
        add(name)->UserData = kMenuTag;
    return !submenu->Items.empty();
}

QString PlaceholderCommands::GlossaryText(const QString& selected) const
{
    return pContext.state.InStyle ? QuickStyles::GetTextFromStyleChunk(selected) : selected;
}
