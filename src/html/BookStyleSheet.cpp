#include "html/BookStyleSheet.h"

#include "foundation/BusyScope.h"
#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "html/HTMLUtils.h"
#include "html/StyleText.h"
#include "model/BookSettings.h"
#include "model/StyleDef.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHashFunctions>

namespace BookStyleSheet {

namespace {

constexpr QChar kEOL = u'\n';

// Below this length a declaration text holds no declaration: " {", a line end and "}".
constexpr qsizetype kMinDeclarationLength = 5;

QString Num(qint32 value) { return Utilities::FormatAsInteger(value); }

// One look of links: font, weight, style, decoration and colour, a declaration per line.
QString LinkBlock(const QString& font, bool bold, bool italic, bool underline, Color color)
{
    QString block = QStringLiteral("font-family: ") + font + u';' + kEOL;
    block += bold ? QStringLiteral("font-weight: bold;") : QStringLiteral("font-weight: normal;");
    block += kEOL;
    if (italic)
        block += QStringLiteral("font-style: italic;") + kEOL;
    block += underline ? QStringLiteral("text-decoration: underline;") : QStringLiteral("text-decoration: none;");
    block += kEOL;
    block += QStringLiteral("color: ") + Globals::ColorToHexString(color) + u';' + kEOL;
    return block;
}

// The preference font is a single name typed by the user; the book's Font getter already
// quotes names holding a blank, so the preference is quoted alike to compare equal.
QString PreferenceBaseFont()
{
    const QString font = Preferences::StringValue(PreferenceKeys::kHTMLBaseFont, QString());
    return BookSettings::FontList(font);
}

// The book's own text alignment for the body: the converter marks only the paragraphs that
// differ from it, so a centred or right-aligned book must say so here. Left and default are
// what a browser does anyway.
QString BodyAlignment(const BookSettings& book, const QString& indent)
{
    if (book.textalign == 1)
        return indent + QStringLiteral("text-align: center;") + kEOL;
    if (book.textalign == 2)
        return indent + QStringLiteral("text-align: right;") + kEOL;
    return {};
}

// The position of the first registered class whose text equals this one ignoring letter case;
// -1 when none does.
int StyleIndex(const HTMLUtils::RunState::ClassRegistry& dict, const QString& text)
{
    int index = 0;
    for (const auto& [name, declarations] : dict) {
        // Texts of different lengths never match, and the registry is searched for every run.
        if (declarations.size() == text.size() && Text::Equals(declarations, text))
            return index;
        ++index;
    }
    return -1;
}

} // namespace

QString StyleDefinitionContent(HTMLUtils::RunState& run, BookSettings& book, bool caption, bool navLinks)
{
    QString text = QStringLiteral("body, p, td {") + kEOL;
    text += QStringLiteral("font-family: ") + book.Font() + u';' + kEOL;
    text += QStringLiteral("font-size: ") + Num(book.Size()) + QStringLiteral("pt;") + kEOL;
    text += BodyAlignment(book, QString());
    text += QStringLiteral("}") + kEOL;

    if (book.ChapterSubIndex()) {
        text += QStringLiteral(".pagelinks {") + kEOL;
        text += QStringLiteral("font-size: ") + Num(book.ChapterSubIndexSize()) + QStringLiteral("pt;") + kEOL;
        text += QStringLiteral("line-height: 175%;") + kEOL;
        text += QStringLiteral("}") + kEOL;
    }

    // An unset navigation link size follows the body text, and the book remembers it.
    if (book.navlinktextsize == 0)
        book.navlinktextsize = book.Size();

    if (navLinks || book.ShowNextPreviousLinks || book.ShowPrintPageLink || book.ShowUpLevelLinks) {
        text += QStringLiteral(".navlinks {") + kEOL;
        text += QStringLiteral("  font-size: ") + Num(book.navlinktextsize) + QStringLiteral("pt;") + kEOL;
        text += QStringLiteral("}") + kEOL;
    }

    if (caption)
        text += QStringLiteral(".zov-caption {") + BuildCaptionStyle(book) + QStringLiteral("}") + kEOL;

    if (!IsCHMTarget(book.Target()) && book.AppleNavLinks) {
        if (run.AppleNavLinksStylesStr.isEmpty())
            LoadAppleNavStyles(run);
        text += kEOL + run.AppleNavLinksStylesStr;
    }

    if (!book.linkdefault)
        text += kEOL + LinkStyleStr(book);

    text += GetStylesFileStr(run, false, nullptr);
    return StyleText::ForStyleElement(text);
}

QString GetStylesFileStr(const HTMLUtils::RunState& run, bool base, const BookSettings* book)
{
    if ((base && book == nullptr) || !run.StylesDict)
        return {};

    QString text;
    if (base) {
        text += QStringLiteral("body, p, td {") + kEOL;
        text += QStringLiteral("  font-family: ") + book->Font() + u';' + kEOL;
        text += QStringLiteral("  font-size: ") + Num(book->Size()) + QStringLiteral("pt;") + kEOL;
        text += BodyAlignment(*book, QStringLiteral("  "));
        text += QStringLiteral("}") + kEOL;
        if (book->ChapterSubIndex()) {
            text += QStringLiteral(".pagelinks {") + kEOL;
            text += QStringLiteral("  font-size: ") + Num(book->ChapterSubIndexSize()) + QStringLiteral("pt;") + kEOL;
            text += QStringLiteral("  line-height: 175%;") + kEOL;
            text += QStringLiteral("}") + kEOL;
        }
        text += kEOL + QStringLiteral("li {") + kEOL + QStringLiteral("  line-height: 150%;") + kEOL;
        if (!Text::Equals(book->ContentsListType, QStringLiteral("bullet")))
            text += QStringLiteral("list-style-type: ") + book->ContentsListType + kEOL;
        text += QStringLiteral("}") + kEOL;
        if (!book->linkdefault)
            text += kEOL + LinkStyleStr(*book);
    }

    // A CSS definition's text opens with its own name, a quick style's with " {": without that
    // leading name both become ".name {...}". The key is the name made a class name ("Big Red"
    // is "Big_Red"), which keeps its length.
    for (const auto& [name, declarations] : *run.StylesDict) {
        BusyScope::Yield();
        if (name.isEmpty())
            continue;
        QString rest = declarations;
        if (Text::Equals(StyleText::ClassName(rest.left(name.size())), name))
            rest.remove(0, name.size());
        if (!rest.isEmpty())
            text += u'.' + name + rest + kEOL;
    }
    return StyleText::ForStyleElement(text);
}

QString LinkStyleStr(const BookSettings& book)
{
    if (book.linkdefault)
        return {};

    if (book.AppleStyleLinks) {
        const QStringList lines = {
            QStringLiteral("a[href]:link {"),
            QStringLiteral("  color: #3366CC;"),
            QStringLiteral("  text-decoration: none;"),
            QStringLiteral("}"),
            QStringLiteral("a[href]:hover {"),
            QStringLiteral("  text-decoration: underline;"),
            QStringLiteral("}"),
            QStringLiteral("a[href]:visited {"),
            QStringLiteral("  color: #011E57;"),
            QStringLiteral("}"),
        };
        return lines.join(kEOL);
    }

    const QString link = LinkBlock(book.LinkFont(), book.LinkBold, book.LinkItalic, book.LinkUnderline, book.LinkColor);
    const QString visited = book.VisitedFont().isEmpty()
        ? QString()
        : LinkBlock(book.VisitedFont(), book.VisitedBold, book.VisitedItalic, book.VisitedUnderline, book.VisitedColor);
    const QString hover = book.HoverFont().isEmpty()
        ? QString()
        : LinkBlock(book.HoverFont(), book.HoverBold, book.HoverItalic, book.HoverUnderline, book.HoverColor);
    const bool visitedSame = Text::Equals(visited, link);
    const bool hoverSame = Text::Equals(hover, link);

    QString text = QStringLiteral("a[href]:link");
    if (visitedSame)
        text += QStringLiteral(", a[href]:visited");
    if (hoverSame)
        text += QStringLiteral(", a[href]:hover");
    text += QStringLiteral("  {") + kEOL + link + u'}';
    if (!visitedSame)
        text += kEOL + QStringLiteral("a[href]:visited  {") + kEOL + visited + u'}' + kEOL;
    if (!hoverSame)
        text += kEOL + QStringLiteral("a[href]:hover {") + kEOL + hover + u'}';
    text += kEOL;
    return text;
}

QString BuildCaptionStyle(const BookSettings& book)
{
    QString text;
    const QString captionFont = book.CaptionFont();
    if (!captionFont.isEmpty() && !Text::Equals(captionFont, book.Font()))
        text += kEOL + QStringLiteral("  font-family: ") + captionFont + u';';
    if (book.CaptionSize != book.Size())
        text += kEOL + QStringLiteral("  font-size: ") + Num(book.CaptionSize) + QStringLiteral("pt;");
    if (book.CaptionColor.rgb != 0)
        text += kEOL + QStringLiteral("  color: ") + Globals::ColorToHexString(book.CaptionColor) + u';';
    if (book.CaptionBold)
        text += kEOL + QStringLiteral("  font-weight: bold;");
    if (book.CaptionItalic)
        text += kEOL + QStringLiteral("  font-style: italic;");
    if (book.CaptionUnderline)
        text += kEOL + QStringLiteral("  text-decoration: underline;");
    text += kEOL;
    return text;
}

// --- Navigation-bar styles ---

QString NavBarCSS()
{
    const QString resources = Globals::ResourcesFolder();
    if (resources.isEmpty())
        return {};
    QByteArray bytes;
    if (RegularFiles::Read(
            QDir(resources).filePath(QStringLiteral("NavBar.css")), bytes, RegularFiles::kMaxStyleSheetBytes)
        != RegularFiles::ReadResult::Ok)
        return {};
    return QString::fromUtf8(bytes);
}

void LoadAppleNavStyles(HTMLUtils::RunState& run) { LoadAppleNavStyles(run, Globals::AppleNavBarFile(), NavBarCSS()); }

void LoadAppleNavStyles(HTMLUtils::RunState& run, const QString& userFile, const QString& defaultText)
{
    QString text;
    if (userFile.isEmpty() || !QFileInfo::exists(userFile)) {
        text = defaultText;
    } else {
        QByteArray bytes;
        text = RegularFiles::Read(userFile, bytes, RegularFiles::kMaxStyleSheetBytes) == RegularFiles::ReadResult::Ok
            ? QString::fromUtf8(bytes)
            : defaultText;
    }
    if (text.isEmpty())
        text = defaultText;

    run.AppleNavLinksStylesStr = WithoutHeaderComment(text);
}

QString WithoutHeaderComment(const QString& text)
{
    // Only a comment that opens the file is its header; a file without one is all rules.
    qsizetype start = 0;
    while (start < text.size() && (text.at(start).isSpace() || text.at(start) == QChar::ByteOrderMark))
        ++start;
    if (!QStringView(text).mid(start).startsWith(u"/*"))
        return text;
    const qsizetype end = text.indexOf(QStringLiteral("*/"), start + 2);
    if (end < 0)
        return {};
    qsizetype rules = end + 2;
    // The rules begin on the line after the comment.
    if (QStringView(text).mid(rules).startsWith(u"\r\n"))
        rules += 2;
    else if (rules < text.size() && (text.at(rules) == u'\n' || text.at(rules) == u'\r'))
        ++rules;
    return text.mid(rules);
}

QString GetAppleNavStyles(HTMLUtils::RunState& run, const BookSettings* book)
{
    if (book == nullptr || IsCHMTarget(book->Target()) || !book->AppleNavLinks)
        return {};
    if (run.AppleNavLinksStylesStr.isEmpty())
        LoadAppleNavStyles(run);
    return kEOL + run.AppleNavLinksStylesStr;
}

// --- Classes of quick styles and CSS definitions ---

namespace {

QString AppendText(HTMLUtils::RunState& run, const QString& text, const QString& name);

// The class for a style whose declaration text is already made.
QString ClassForText(HTMLUtils::RunState& run, const QString& styleName, const QString& text)
{
    if (text.size() <= kMinDeclarationLength && styleName.isEmpty())
        return {};

    // A class found by its text takes this style's own text: the converter reads it back. Its
    // key is where it was found, unless the key has blanks (a key with "_" for them then takes
    // the text). A class under the empty key is never found.
    if (run.StylesDict && text.size() > kMinDeclarationLength) {
        const int found = StyleIndex(*run.StylesDict, text);
        if (found >= 0 && !run.StylesDict->Key(found).isEmpty()) {
            QString name = run.StylesDict->Key(found);
            if (!name.contains(u' ')) {
                if (run.StylesDict->ValueAt(found) != text) {
                    run.StylesDict->SetValueAt(found, text);
                    ++run.ClassChanges;
                }
                return name;
            }
            name.replace(u' ', u'_');
            if (run.StylesDict->Value(name) != text || !run.StylesDict->HasKey(name)) {
                run.StylesDict->SetValue(name, text);
                ++run.ClassChanges;
            }
            return name;
        }
    }

    // A new class: registered under its name as a class name, holding this text already.
    return AppendText(run, text, styleName);
}

// StyleDefToStylesDict once the text is made.
QString StyleClass(HTMLUtils::RunState& run, const QString& styleName, const QString& text)
{
    if (!styleName.isEmpty() && run.StylesDict && run.StylesDict->HasKey(styleName))
        return styleName;
    return ClassForText(run, styleName, text);
}

} // namespace

QString StyleDefToText(const StyleDef& style, const BookSettings* book)
{
    return StyleDefToText(style, StyleBaseFor(book));
}

StyleBase StyleBaseFor(const BookSettings* book)
{
    if (book != nullptr)
        return { book->Font(), book->Size() };
    return { PreferenceBaseFont(), Preferences::IntegerValue(PreferenceKeys::kHTMLBaseSize, 0) };
}

QString StyleDefToText(const StyleDef& style, const StyleBase& base)
{
    QString text;
    // Built for every styled run: one buffer for all of its lines.
    text.reserve(160);
    text += QStringLiteral(" {") + kEOL;
    // Quoted like the book's font, so that a one-name font with blanks still matches it; a
    // style made from CSS may hold a whole font list, which stays a list. A blank name makes
    // an empty list.
    const bool ownFont = !style.UseBaseFont && !QStringView(style.FontName).trimmed().isEmpty();
    const QString font = ownFont ? BookSettings::FontList(style.FontName.trimmed()) : QString();
    if (!font.isEmpty() && !Text::Equals(font, base.font))
        text += QStringLiteral("  font-family: ") + font + u';' + kEOL;
    if (style.Size != 0 && style.Size != base.size && !style.UseBaseSize)
        text += QStringLiteral("  font-size: ") + Num(style.Size) + QStringLiteral("pt;") + kEOL;
    if (style.Bold)
        text += QStringLiteral("  font-weight: bold; ") + kEOL;
    if (style.Italic)
        text += QStringLiteral("  font-style: italic; ") + kEOL;
    if (style.Underline)
        text += QStringLiteral("  text-decoration: underline; ") + kEOL;
    if (style.FontColor.rgb != 0)
        text += QStringLiteral("  color: ") + Globals::ColorToHexString(style.FontColor) + kEOL;
    text += u'}';
    return text;
}

QString StyleDefToStylesDict(HTMLUtils::RunState& run, const StyleDef& style, const BookSettings* book)
{
    return StyleDefToStylesDict(run, style, StyleBaseFor(book));
}

QString StyleDefToStylesDict(HTMLUtils::RunState& run, const StyleDef& style, const StyleBase& base)
{
    // A named style already registered keeps its class without its text being made.
    if (run.classJournal == nullptr && !style.StyleName.isEmpty() && run.StylesDict
        && run.StylesDict->HasKey(style.StyleName))
        return style.StyleName;
    return StyleTextToStylesDict(run, style.StyleName, StyleDefToText(style, base));
}

QString StyleTextToStylesDict(HTMLUtils::RunState& run, const QString& styleName, const QString& text)
{
    const QString answer = StyleClass(run, styleName, text);
    if (run.classJournal != nullptr)
        run.classJournal->Add({ ClassJournal::Kind::Style, styleName, text, answer });
    return answer;
}

QString AppendStyleToDict(HTMLUtils::RunState& run, const QString& text, const QString& name)
{
    const QString answer = AppendText(run, text, name);
    if (run.classJournal != nullptr)
        run.classJournal->Add({ ClassJournal::Kind::Append, name, text, answer });
    return answer;
}

QString ClassDeclarations(HTMLUtils::RunState& run, const QString& className)
{
    const QString answer = run.StylesDict && !className.isEmpty() ? run.StylesDict->Value(className) : QString();
    if (run.classJournal != nullptr)
        run.classJournal->Add({ ClassJournal::Kind::Read, className, QString(), answer });
    return answer;
}

void ClassJournal::Add(Use use)
{
    // A page asks about the same few declarations again and again, each text made anew; one copy
    // of each is kept, since the journal is most of what a page waiting to be merged holds.
    use.name = Shared(use.name);
    use.text = Shared(use.text);
    use.answer = Shared(use.answer);
    pUses.push_back(std::move(use));
}

QString ClassJournal::Shared(const QString& text)
{
    // Enough for the declarations of a page; a page with more keeps the rest as they come.
    constexpr std::size_t kMaxShared = 64;
    if (text.isEmpty())
        return QString();
    // Most texts are the very copy kept already: no hash is needed to find it.
    for (const auto& entry : pDistinct) {
        if (entry.second.constData() == text.constData() && entry.second.size() == text.size())
            return entry.second;
    }
    const size_t hash = qHash(text);
    for (const auto& [seen, kept] : pDistinct) {
        if (seen == hash && kept == text)
            return kept;
    }
    if (pDistinct.size() < kMaxShared)
        pDistinct.emplace_back(hash, text);
    return text;
}

bool ClassJournal::Replay(HTMLUtils::RunState& run) const
{
    for (const Use& use : pUses) {
        QString answer;
        switch (use.kind) {
        case Kind::Style:
            answer = StyleClass(run, use.name, use.text);
            break;
        case Kind::Append:
            answer = AppendText(run, use.text, use.name);
            break;
        case Kind::Read:
            answer = run.StylesDict && !use.name.isEmpty() ? run.StylesDict->Value(use.name) : QString();
            break;
        }
        if (answer != use.answer)
            return false;
    }
    return true;
}

namespace {

QString AppendText(HTMLUtils::RunState& run, const QString& text, const QString& name)
{
    if (!run.StylesDict || text.size() <= kMinDeclarationLength)
        return {};

    const QString existing = HasStyle(run, text);
    if (!existing.isEmpty())
        return existing;

    // The name goes into class attributes and selectors as it is.
    QString className = StyleText::ClassName(name);
    if (className.isEmpty()) {
        ++run.LastStyleNum;
        className = QStringLiteral("Style") + Num(run.LastStyleNum);
    }
    run.StylesDict->SetValue(className, text);
    ++run.ClassChanges;
    return className;
}

} // namespace

QString HasStyle(const HTMLUtils::RunState& run, const QString& text)
{
    if (!run.StylesDict)
        return {};
    const int found = StyleIndex(*run.StylesDict, text);
    return found < 0 ? QString() : run.StylesDict->Key(found);
}

} // namespace BookStyleSheet
