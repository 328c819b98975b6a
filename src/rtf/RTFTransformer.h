#pragma once

// Turns a page's stored RTF (the editor's styled text with its inline markers) into RTF that a
// word processor opens: markers removed or made readable, link runs optionally annotated with
// their targets, raw-HTML sections turned into plain text, and the page's fonts and colours
// merged into tables that several pages share.
//
// One transformer per page: the constructor does all the work, the getters read the result.
// Saving one page passes no tables and takes GetRTF. A whole-book export walks the book twice
// with the same two tables: a gathering pass (gathering true) that only grows them, and a
// writing pass that takes RTFBody, whose references then point into the tables as they stood
// after the gathering pass; FontTableRTF and ColorTableRTF (RTFTables.h) write them.

#include "foundation/OrderedDict.h"
#include "model/LinkRef.h"
#include "rtf/RTFHelpers.h"
#include "rtf/RTFTables.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BookSettings;
class FolderRef;

// What a transformer needs of the rest of the application. Everything is optional; a worker
// thread fills it from a snapshot before it starts.
struct RTFTransformContext {
    // The page's stored RTF. Unset: read from the page file "<id>.xml" in sourceFolder, or in
    // the book's source folder when sourceFolder is empty.
    std::function<QString(const FolderRef& page)> pageRTF;
    QString sourceFolder;
    // The placeholder library. Unset: the application has none and placeholder tags stay.
    RTFHelpers::PlaceholderLookup placeholder;
    // Translation tags of a page text: with strip true, both kinds of tag removed. Unset: the
    // tags "[[str-N]]" and "[[/str-N]]" are removed here.
    std::function<QString(const QString& text, bool strip)> convertTranslationTags;
    // The preferences "RTFLinks" (annotate link runs with their targets) and
    // "translationtagcolor" (RRGGBB); unset: read from the preferences.
    std::optional<bool> addLinkTargets;
    std::optional<QString> translationTagColor;
};

class RTFTransformer {
public:
    using LinkDict = OrderedDict<QString, LinkRef, ExactKeys<QString>>;

    // fonts and colors are the caller's shared tables, grown in place; null starts new empty
    // ones. The page's links are read from the book's database when it has one.
    RTFTransformer(const FolderRef* page, const BookSettings* book, bool gathering,
        std::shared_ptr<RTFFontTable> fonts = nullptr, std::shared_ptr<RTFColorTable> colors = nullptr,
        RTFTransformContext context = {});

    // The shared tables themselves, not copies.
    std::shared_ptr<RTFColorTable> Colors() const { return pColorDict; }
    std::shared_ptr<RTFFontTable> Fonts() const { return pFontDict; }
    // The whole converted document; after a writing pass its tables are the shared tables.
    QString GetRTF() const { return rtf; }
    // The converted body without header and closing braces (RTFTables::RTFBody).
    QString RTFBody() const;

    // The passes that work on one text, open for their tests and for other writers of RTF.
    static QString RemoveAnchor(const QString& text);
    static QString StripImageLinks(const QString& text);
    static QString ConvertQuickStyles(const QString& text);
    // The raw HTML of a page with a raw-HTML section becomes plain RTF text: line and cell ends
    // become paragraph marks and tabs, list items bullets, and every other tag goes. Markup typed
    // outside the sections is HTML to the pages as well, so the whole text is read.
    static QString HTMLToText(const QString& text);
    static QString StripTranslationTags(const QString& text);

private:
    void Parse(bool gathering);
    void ReadPageLinks(const FolderRef* page);
    void StripTranslationColorTags();
    void ExpandLinks();

    const BookSettings* book = nullptr;
    QString LinkColorStr;
    std::shared_ptr<RTFColorTable> pColorDict;
    std::shared_ptr<RTFFontTable> pFontDict;
    std::unique_ptr<LinkDict> pLinkDict;
    QString rtf;
    RTFTransformContext pContext;
};
