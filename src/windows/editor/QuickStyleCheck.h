#pragma once

// The quick-style check of a page: every "[[style=...]]" chunk of the text gets the current
// formats of the quick style it names. Run when a page is loaded (styles the library lacks are
// then defined from the tagged text and reported once) and after a quick style of the library
// was edited. The text and the user's selection stay as they were; no undo entry is recorded
// and the page is not marked changed.

#include "foundation/OrderedDict.h"

#include <QString>

#include <functional>
#include <memory>

class QTextDocument;
class StyleDef;
class UserPrompts;
struct PageData;

class QuickStyleCheck {
public:
    // Style name to the style made from the first chunk that names it.
    using MissingStyles = OrderedDict<QString, std::shared_ptr<StyleDef>>;

    // What the check reads and changes of the application.
    struct Library {
        // The library's quick style of a name; null when there is none.
        std::function<std::shared_ptr<StyleDef>(const QString& name)> GetQuickStyle;
        // Stores a style in the library under its name.
        std::function<void(const QString& name, const std::shared_ptr<StyleDef>& style)> SetQuickStyle;
        // Refreshes the library palette's quick-style list when the palette is open.
        std::function<void()> UpdateList;
    };

    // The page's base font and size (points), which styles with UseBaseFont or UseBaseSize take
    // and which stand in for a look the text does not report.
    struct PageBase {
        QString BaseFont;
        qint32 BaseSize = 0;
    };

    // prompts shows the missing-styles alert (null: nothing is shown); yield runs after each
    // chunk and each defined style (empty: nothing runs).
    QuickStyleCheck(Library library, UserPrompts* prompts, std::function<void()> yield = {});

    // Re-applies every chunk of the document; with reportMissing the styles the library lacks
    // are defined and reported. Answers the missing styles found (also without reportMissing).
    // The caller gives the text area the focus again after a report.
    MissingStyles CheckStyles(QTextDocument& document, const PageBase& base, bool reportMissing);
    void UpdateStyles(QTextDocument& document, const PageBase& base) { CheckStyles(document, base, false); }

    // The page reader's form: the page's RTF with its chunks re-applied, over the page's base
    // font and size (the field's when the page names none).
    void CheckStyles(PageData& page, bool reportMissing);

    // A style named name with the formats of the characters from start, length long: font and
    // size where every character shares them, else the page's base font and size; bold, italic
    // and underline where every character has them; the colour of the first.
    static std::shared_ptr<StyleDef> SelTextToStyleDef(
        const QTextDocument& document, int start, int length, const QString& name, const PageBase& base);

    // Defines and reports the missing styles; nothing when there are none.
    void MissingStylesCheck(const MissingStyles& missing);
    void HandleMissingStyles(const MissingStyles& missing);
    static QString MissingStylesMessage(const MissingStyles& missing);

private:
    Library pLibrary;
    UserPrompts* pPrompts;
    std::function<void()> pYield;
};
