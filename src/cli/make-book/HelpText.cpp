/*
 * Holds the word lists as constant data, each behind a function that builds its list on the first
 * call and hands out the same one from then on. Make turns the UTF-16 literals into strings. Three
 * pairs belong together by position: anchor names with headings, web addresses with link texts,
 * table settings with defaults. Change both lists of a pair at the same index, since nothing here
 * compares their lengths.
 */
#include "HelpText.h"

namespace HelpText {

namespace {

// Copies each literal, up to its terminating zero, into a QString, so the list outlives the array
// behind items.
QList<QString> Make(std::initializer_list<const char16_t*> items)
{
    QList<QString> list;
    list.reserve(qsizetype(items.size()));
    for (const char16_t* item : items)
        list.append(QString::fromUtf16(item));
    return list;
}

} // namespace

// The reference stays good until the program ends, so callers need no copy. The entries are plain
// ASCII without &, < or >.
const QList<QString>& Sentences()
{
    // A function-local static is built once, even if several threads make the first call together.
    // SeededRandom::Pick draws its index from the list's size, so for a list picked from that way,
    // adding or moving an entry changes what a seed gives, and an empty list has no valid index.
    static const QList<QString> list = Make({
        u"Choose Preferences from the Edit menu to change how new pages look.",
        u"Every page belongs to one chapter, and a chapter may hold as many pages as you need.",
        u"Drag a page in the project window to move it to another chapter.",
        u"The preview shows the page exactly as the build will write it.",
        u"Links keep working when you rename a page, because they point to its number and not to its title.",
        u"Select the text you want to link, then choose the page it should open.",
        u"Pictures are copied into the output folder when the book is built.",
        u"You can undo most changes with the Undo command until you close the page.",
        u"A placeholder is replaced by its text in every page that uses it.",
        u"Keep titles short so that they fit in the contents list.",
        u"The build reports pages that link to missing pages or pictures.",
        u"Use anchors to link to a place in the middle of a long page.",
        u"Quick styles apply a font, a size and a colour in one step.",
        u"Each book keeps its own settings, so two books can look quite different.",
        u"When you save, the links and anchors of the page are saved with it.",
        u"The index page opens first and usually lists the chapters of the book.",
        u"Raw HTML sections let you add tables and other markup that the editor cannot draw.",
        u"Check the spelling of a page before you publish the book.",
        u"Keywords in the page's meta data help readers find the page with a search.",
        u"Large books build in the background while you keep working.",
        u"The contents list can be collapsed so that only the chapters show.",
        u"Next and previous links are added to every page of a chapter.",
        u"If a picture is missing, its tag is shown in red until you put the file back.",
        u"Copy a page to start a new one with the same layout.",
        u"The settings file remembers where the source and output folders are.",
        u"Web links can open in a new window of the reader's browser.",
        u"Text in a raw HTML section goes into the page unchanged.",
        u"Press the Build button to write the whole book again.",
    });
    return list;
}

// The escapes keep the source in ASCII, whatever encoding the compiler assumes.
const QList<QString>& InternationalSentences()
{
    // Two literals with no comma between them are one entry, as in the Japanese sentence; a comma
    // there would make two half sentences. A character above U+FFFF takes two UTF-16 units:
    // U+1F680 is stored as D83D DE80 and adds 2 to the string's size, so cutting by units could
    // split it.
    static const QList<QString> list = Make({
        u"The caf\u00e9 example keeps its na\u00efve defaults, but you may rename it r\u00e9sum\u00e9 or fa\u00e7ade.",
        u"Gr\u00f6\u00dfe, \u00c5ngstr\u00f6m and \u0141\u00f3d\u017a are spelled correctly in the built pages.",
        u"\u65e5\u672c\u8a9e\u306e\u30d8\u30eb\u30d7\u30da\u30fc\u30b8\u3082\u540c\u3058\u3088\u3046\u306b\u66f8\u304d"
        u"\u51fa\u3055\u308c\u307e\u3059\u3002",
        u"\u4e2d\u6587\u5e2e\u52a9\u9875\u9762\u540c\u6837\u652f\u6301\u3002",
        u"\ud55c\uad6d\uc5b4 \ub3c4\uc6c0\ub9d0\ub3c4 \uc9c0\uc6d0\ub429\ub2c8\ub2e4.",
        u"Mark finished pages with \u2705 and drafts with \U0001F6A7 so that reviewers see them at a glance.",
        u"Ship it \U0001F680 \u2014 the build copies every picture into the output folder.",
        u"Use \u201csmart quotes\u201d and the ellipsis\u2026 freely; they are stored as Unicode.",
        u"\u0395\u03bb\u03bb\u03b7\u03bd\u03b9\u03ba\u03ac, \u0440\u0443\u0441\u0441\u043a\u0438\u0439 and "
        u"\u05e2\u05d1\u05e8\u05d9\u05ea are kept as they are typed.",
        u"Prices such as 12\u00a0\u20ac or \u00a39.99 and signs like \u2192 and \u00b1 need no special care "
        u"\U0001F4D8.",
    });
    return list;
}

// Two entries hold a ">", which has to be escaped wherever the run goes into markup.
const QList<QString>& KeyNames()
{
    static const QList<QString> list = Make({
        u"Ctrl+S",
        u"Ctrl+Shift+B",
        u"File > Save",
        u"Edit > Find",
        u"F5",
        u"Alt+Enter",
        u"Tab",
        u"Esc",
    });
    return list;
}

// 15 verbs and 15 objects give 225 different pairs; more titles than that from pairs alone must
// repeat.
const QList<QString>& TitleVerbs()
{
    static const QList<QString> list = Make({
        u"Creating",
        u"Editing",
        u"Exporting",
        u"Importing",
        u"Printing",
        u"Sharing",
        u"Organizing",
        u"Formatting",
        u"Searching",
        u"Linking",
        u"Previewing",
        u"Publishing",
        u"Customizing",
        u"Translating",
        u"Backing Up",
    });
    return list;
}

// Plurals that follow a verb without an article, as in "Editing Tables"; a new entry needs the
// same form.
const QList<QString>& TitleObjects()
{
    static const QList<QString> list = Make({
        u"Pages",
        u"Chapters",
        u"Images",
        u"Tables",
        u"Links",
        u"Anchors",
        u"Placeholders",
        u"Style Sheets",
        u"Templates",
        u"Keywords",
        u"Bookmarks",
        u"Projects",
        u"Fonts",
        u"Colours",
        u"Shortcuts",
    });
    return list;
}

// "Tips & Tricks" holds a bare ampersand, not an entity, so escaping is left to whoever writes the
// markup.
const QList<QString>& SpecialTitles()
{
    static const QList<QString> list = Make({
        u"Tips & Tricks",
        u"Frequently Asked Questions",
        u"R\u00e9sum\u00e9 of Changes",
        u"What\u2019s New",
        u"Keyboard Shortcuts",
        u"Glossary \u2014 A to Z",
    });
    return list;
}

// Ten names, while BookOptions sets no upper limit on chapters: by the square root default, 400
// pages get about 20, so a chapter number cannot serve unbounded as an index here.
const QList<QString>& ChapterNames()
{
    static const QList<QString> list = Make({
        u"Getting Started",
        u"Basics",
        u"Working with Pages",
        u"Links and Anchors",
        u"Images and Media",
        u"Building Your Book",
        u"Advanced Topics",
        u"Reference",
        u"Troubleshooting",
        u"Appendix",
    });
    return list;
}

// The names all differ, so one page can use several without a clash.
const QList<QString>& AnchorNames()
{
    static const QList<QString> list = Make({
        u"overview",
        u"details",
        u"options",
        u"examples",
        u"notes",
        u"troubleshooting",
        u"shortcuts",
        u"related",
    });
    return list;
}

// A heading is not always its name with a capital: "shortcuts" goes with "Keyboard shortcuts", so
// look it up by index.
const QList<QString>& AnchorHeadings()
{
    static const QList<QString> list = Make({
        u"Overview",
        u"Details",
        u"Options",
        u"Examples",
        u"Notes",
        u"Troubleshooting",
        u"Keyboard shortcuts",
        u"Related topics",
    });
    return list;
}

const QList<QString>& WebAddresses()
{
    static const QList<QString> list = Make({
        u"https://www.example.com/support/",
        u"https://www.example.com/tutorials/getting-started.html",
        u"https://docs.example.org/release-notes",
        u"https://forum.example.net/",
        u"https://www.example.com/videos/",
    });
    return list;
}

// Phrases that start with a lower-case article, to stand inside a sentence. Index 3, "the
// community forum", belongs to the forum address.
const QList<QString>& WebLinkTexts()
{
    static const QList<QString> list = Make({
        u"the support site",
        u"the online tutorial",
        u"the release notes",
        u"the community forum",
        u"the video guides",
    });
    return list;
}

const QList<QString>& TableSettings()
{
    static const QList<QString> list = Make({
        u"Base font",
        u"Text size",
        u"Link colour",
        u"Images folder",
        u"Output folder",
        u"Target",
        u"Gr\u00f6\u00dfe des Rands",
        u"\u8868\u306e\u5e45",
    });
    return list;
}

// Eight entries, as in TableSettings: index 6 gives "4 px" for the German border size, index 7
// "100 %" for the Japanese table width.
const QList<QString>& TableDefaults()
{
    static const QList<QString> list = Make({
        u"Helvetica",
        u"12 points",
        u"Blue",
        u"images",
        u"output",
        u"Web Browser",
        u"4 px",
        u"100 %",
    });
    return list;
}

} // namespace HelpText
