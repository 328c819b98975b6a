/*
 * Wraps the selected text in a CSS class, either as a real HTML element or as a quick style
 * construct that stands for one in page text. ApplyCSSQuickStyle chooses between the two by
 * isCustomHTML and first narrows or refuses selections that a style cannot hold, while
 * ApplyCSSStyleTags writes an HTML element in every case. The menu method lists the definitions to
 * choose from.
 */
#include "windows/editor/CSSQuickStyles.h"

#include "foundation/StringUtils.h"
#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"
#include "model/UserDefCSS.h"
#include "ui/controls/HCMenu.h"
#include "windows/editor/QuickStyles.h"

#include <algorithm>
#include <optional>

QString CSSQuickStyles::HTMLElement(const QString& type, const QString& name, const QString& text)
{
    return QStringLiteral("<") + type + QStringLiteral(" class=\"") + name + QStringLiteral("\">") + text
        + QStringLiteral("</") + type + QStringLiteral(">");
}

// All checks come before the first edit, so a refused selection leaves the text and InStyle as
// they were.
void CSSQuickStyles::ApplyCSSQuickStyle(const QString& name)
{
    EditorTextArea& area = pContext.area;
    EditorState& state = pContext.state;
    int start = area.SelStart();
    if (state.InImage) {
        pContext.Beep();
        return;
    }
    QString selected = area.SelText();
    // Quick styles are not nested.
    if (state.InStyle || Text::Contains(selected, QString(PageMarkup::kTagStart + PageMarkup::kCSSQuickStyleKeyword))) {
        pContext.Beep();
        return;
    }
    // Nor do they hold an anchor: over a whole one the style goes inside it.
    if (!state.isCustomHTML) {
        const std::optional<QuickStyles::Region> region = QuickStyles::StyledRegion(selected);
        if (!region) {
            pContext.prompts.myAlert(QuickStyles::kHoldsAnchorAlert, true);
            return;
        }
        // The region is counted from the selection's start, so it is added to get a position in
        // the page. A selection at 100 with a region at 20 of length 5 leaves 120 to 125 to be
        // styled.
        start += region->start;
        selected = selected.mid(region->start, region->length);
    }
    const QString ending = StringUtils::LineEnding(selected);
    if (selected.contains(ending)) {
        // A paragraph end is accepted as the last thing in the selection; one that occurs only
        // earlier is refused.
        if (!selected.endsWith(ending)) {
            pContext.prompts.myAlert(kSpanAlert, true);
            return;
        }
        // The paragraph's end stays behind the closing tag.
        selected.chop(ending.size());
    }
    const QString type = pContext.OptionKey() ? QStringLiteral("div") : QStringLiteral("span");
    QString replacement;
    if (state.isCustomHTML) {
        replacement = HTMLElement(type, name, selected);
    } else {
        replacement = PageMarkup::CSSQuickStyleOpenTag(name, type) + selected + PageMarkup::kCSSQuickStyleClose;
        state.InStyle = true;
    }
    {
        IgnoreScope ignore(state);
        // Selects anew, since the anchor's tags or the paragraph end may have been cut from the
        // original selection. Without this they would be overwritten.
        area.Select(start, int(selected.size()));
        area.SetSelText(replacement);
        // The look goes over the tags and the text together, replacing the looks the text had.
        // Italic sets a quick style construct apart from plain HTML.
        area.Select(start, int(replacement.size()));
        area.SetSelFont(state.BaseFont);
        area.SetSelSize(state.BaseSize);
        area.SetSelBold(false);
        area.SetSelItalic(!state.isCustomHTML);
        area.SetSelUnderline(false);
        area.SetSelTextColor(Color(0));
    }
    // Runs after InStyle has been set, so the buttons are given the new state.
    pTracking.SetStyleBtns(state.SelectionIsLink, state.InImage, state.InStyle);
    pContext.SetDirty(true);
}

// With nothing selected this inserts an empty element at the caret.
void CSSQuickStyles::ApplyCSSStyleTags(const UserDefCSS& css)
{
    EditorTextArea& area = pContext.area;
    const int start = area.SelStart();
    QString type = QStringLiteral("span");
    // Looks at the five characters before the selection, which exist from position 5 on. A break
    // tag has four characters and a paragraph tag three, so the tag is still found with one
    // character, such as a line end, in between. After such a tag the text begins a block and gets
    // a div.
    if (start > 4) {
        const QString before = area.Text().mid(start - 5, 5);
        if (Text::Contains(before, u"<br>") || Text::Contains(before, u"<p>"))
            type = QStringLiteral("div");
    }
    pHistory.FieldModified(QStringLiteral("Add CSS Style Tag"));
    const QString element = HTMLElement(type, css.KeyName(), area.SelText());
    {
        IgnoreScope ignore(pContext.state);
        area.SetSelText(element);
    }
    pContext.SetDirty(true);
}

void CSSQuickStyles::HandleCCMenuCSSItems(HCMenu& menu, const LibraryStore::DefinitionDict& definitions)
{
    if (definitions.IsEmpty())
        return;
    auto submenu = std::make_shared<HCMenu>();
    submenu->FontSize = 11;
    auto title = std::make_shared<ConItem>(kMenuTitle);
    title->Hierarchical = true;
    title->HierMenu = submenu;
    menu.Items.push_back(title);

    // Entries without a definition are skipped. Sorting the names makes the menu's order
    // independent of the dictionary's.
    QStringList names;
    for (const auto& [key, css] : definitions) {
        if (css)
            names.append(css->KeyName());
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
    for (const QString& name : std::as_const(names)) {
        auto item = std::make_shared<ConItem>(name);
        item->Font = QStringLiteral("SmallSystem");
        // Each item carries the submenu's title as its user data, which tells it from the items of
        // other menus.
        item->UserData = kMenuTitle;
        submenu->Items.push_back(item);
    }
}
