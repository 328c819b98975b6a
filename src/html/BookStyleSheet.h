#pragma once

// The book's style sheet text and the CSS classes behind it.
//
// Pages carry a handful of classes: "navlinks" on the navigation links, "pagelinks" on a
// chapter's page list, "zov-caption" on image captions, and one class per quick style or CSS
// definition the page text uses. The page converter registers those per-look classes in the
// run's class registry (RunState::StylesDict) while it converts; the style sheet writers below
// then write one rule per registered class after the book's own rules. Nothing here writes a
// file or reports an error.

#include <QString>

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class BookSettings;
class StyleDef;

namespace HTMLUtils {
class RunState;
}

namespace BookStyleSheet {

// The whole "styles.css" of a build, or the style element of a preview or single saved page.
// caption: pages use the caption class; navLinks: pages use the "navlinks" class. A book whose
// navlinktextsize is 0 gets its base size stored there. Loads the navigation-bar styles into
// the run when the book needs them and they are not loaded yet.
QString StyleDefinitionContent(HTMLUtils::RunState& run, BookSettings& book, bool caption, bool navLinks);

// With base: the body, chapter page list, list item and link rules of the index and frames
// pages (empty without a book). Then one rule per registered class, in registry order. Empty
// when the run has no class registry. The event loop may run once per registered class.
QString GetStylesFileStr(const HTMLUtils::RunState& run, bool base, const BookSettings* book);

// The link rules from the book's link settings; empty when links keep the HTML defaults.
QString LinkStyleStr(const BookSettings& book);

// The declarations of the caption class that differ from the body text, each on a line of its
// own that a line end opens, and a final line end. Callers wrap it in ".zov-caption {" and "}".
QString BuildCaptionStyle(const BookSettings& book);

// --- Navigation-bar styles ---

// The navigation-bar rules bundled with the application (resources/NavBar.css); empty when
// the file is missing.
QString NavBarCSS();
// Reloads run.AppleNavLinksStylesStr from the user's NavBar.css in the support folder, falling
// back to the bundled rules when that file is missing, unreadable or empty.
void LoadAppleNavStyles(HTMLUtils::RunState& run);
// The same with the user's file and the fallback text given; the rules are the text without its
// header comment.
void LoadAppleNavStyles(HTMLUtils::RunState& run, const QString& userFile, const QString& defaultText);
// A style sheet's text after the comment that opens it (blanks before it allowed) and the line
// end after that; a text that does not open with a comment, whole.
QString WithoutHeaderComment(const QString& text);
// A line end and the navigation-bar rules, loading them when they are empty; the empty text
// without a book, for the CHM target, and for a book without the navigation box.
QString GetAppleNavStyles(HTMLUtils::RunState& run, const BookSettings* book);

// --- Classes of quick styles and CSS definitions ---

// The declaration block of a style, " {" to "}", holding only what differs from the base font
// and size: the book's, or without a book the preferences "HTMLBaseFont" and "HTMLBaseSize".
QString StyleDefToText(const StyleDef& style, const BookSettings* book);

// The base font (as a quoted font list) and size that StyleDefToText measures a style against.
// A page converter reads it once: the book's font list is otherwise rebuilt for every styled run.
struct StyleBase {
    QString font;
    qint32 size = 0;
};
StyleBase StyleBaseFor(const BookSettings* book);
// StyleDefToText and StyleDefToStylesDict against a base read beforehand.
QString StyleDefToText(const StyleDef& style, const StyleBase& base);

// The class for a quick style (blanks of its name as "_"), registering its declarations when
// needed; empty when the style declares nothing of its own or the run has no registry. A
// named style already registered keeps its class without its text being compared.
QString StyleDefToStylesDict(HTMLUtils::RunState& run, const StyleDef& style, const BookSettings* book);
QString StyleDefToStylesDict(HTMLUtils::RunState& run, const StyleDef& style, const StyleBase& base);
// The same for a style whose declaration text (StyleDefToText) is made already.
QString StyleTextToStylesDict(HTMLUtils::RunState& run, const QString& styleName, const QString& text);

// The class under which a declaration text is registered. Equal texts (ignoring letter case)
// share one class; a new text gets the wished name, or "Style<n>" without one. The key has
// "_" for blanks, while the name comes back as given. Texts of 5 characters or fewer are never
// registered (empty result), nor is anything without a registry.
QString AppendStyleToDict(HTMLUtils::RunState& run, const QString& text, const QString& name);

// The name of the first registered class whose text equals this one ignoring letter case;
// empty when none does.
QString HasStyle(const HTMLUtils::RunState& run, const QString& text);

// The declaration text registered under a class; empty when none is (or without a registry).
QString ClassDeclarations(HTMLUtils::RunState& run, const QString& className);

// What a page rendered apart from the build's run asked of the class registry, in order, with
// the answers it got. The classes a page gets depend on those earlier pages registered, so a
// page rendered ahead of them is only right when the registry, as it stands once the earlier
// pages are in, gives the same answers; Replay asks it and makes the same changes.
class ClassJournal {
public:
    enum class Kind { Style, Append, Read };
    struct Use {
        Kind kind;
        // The style's name or the wished class name (Style, Append), or the class read (Read).
        QString name;
        // The declaration text (Style, Append).
        QString text;
        QString answer;
    };

    void Add(Use use);
    bool IsEmpty() const { return pUses.empty(); }
    // Asks the run's registry everything again, in order, making the same changes; false at the
    // first answer that differs, and the registry is then left part-way.
    bool Replay(HTMLUtils::RunState& run) const;

private:
    // The copy of an equal text the journal holds already, else the text itself.
    QString Shared(const QString& text);

    std::vector<Use> pUses;
    // The distinct texts the uses hold, with their hashes; at most kMaxShared are looked through.
    std::vector<std::pair<size_t, QString>> pDistinct;
};

} // namespace BookStyleSheet
