/*
 * Gathers the removal command, quick styles and CSS definitions into a submenu of their own and
 * attaches it to the caller's menu at the very end. Each library group is collected, sorted and
 * then added.
 */
#include "windows/editor/QuickStyleMenu.h"

#include "foundation/TextHelpers.h"
#include "model/LibraryStore.h"
#include "model/PageMarkup.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "ui/controls/HCMenu.h"

#include <algorithm>

namespace QuickStyleMenu {

namespace {

void SortNames(QStringList& names)
{
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
}

// The tag in UserData tells a quick style from a CSS definition of the same name.
ConItemPtr LibraryItem(const QString& text, const QString& tag)
{
    auto item = std::make_shared<ConItem>(text);
    item->Font = kItemFont;
    item->UserData = tag;
    return item;
}

} // namespace

void HandleCCMenuQuickStyleItems(
    HCMenu& menu, const LibraryStore& library, bool InStyle, const QString& selectedText, bool hideDefaultItems)
{
    auto submenu = std::make_shared<HCMenu>();
    submenu->FontSize = 11;
    // InStyle alone misses a selected CSS chunk, so the selected text is also searched for the CSS
    // keyword with its tag end.
    if (InStyle || Text::Contains(selectedText, QString(PageMarkup::kCSSQuickStyleKeyword + PageMarkup::kTagEnd)))
        submenu->Items.push_back(std::make_shared<ConItem>(kRemoveItem));

    QStringList styleNames;
    for (qint32 i = 0; i < library.QuickStyleCount(); ++i) {
        // Keys without a style behind them are skipped, and the style's own name is shown, not the
        // key.
        if (const auto style = library.GetQuickStyle(library.QuickStyleKey(i)))
            styleNames.append(style->StyleName);
    }
    SortNames(styleNames);
    for (const QString& name : std::as_const(styleNames))
        submenu->Items.push_back(LibraryItem(name, kQuickStyleTag));

    QStringList cssNames;
    for (const auto& [key, css] : library.CSSDict) {
        if (css && !(hideDefaultItems && css->DefaultStyle))
            cssNames.append(css->KeyName());
    }
    SortNames(cssNames);
    // The removal command does not count as a group, so no separator follows it.
    if (!styleNames.isEmpty() && !cssNames.isEmpty())
        submenu->Items.push_back(std::make_shared<ConItem>(QStringLiteral("-")));
    for (const QString& name : std::as_const(cssNames))
        submenu->Items.push_back(LibraryItem(name, kCSSQuickStyleTag));

    // Leaving here keeps the caller's menu unchanged.
    if (submenu->Items.empty())
        return;
    auto title = std::make_shared<ConItem>(kTitle);
    title->Hierarchical = true;
    title->HierMenu = submenu;
    menu.Items.push_back(title);
}

} // namespace QuickStyleMenu
