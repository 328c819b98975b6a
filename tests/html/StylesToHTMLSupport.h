#pragma once

// A page converter with everything it reads held in one place: the run, a book of the chosen
// target, the libraries and the page's links. Tests change what they need, then convert.

#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "html/StylesToHTML.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"

#include <QString>

#include <memory>
#include <ostream>

#include "QtPrinting.h"

namespace S2H {

inline const QString kWeb = QStringLiteral("Web Browser");
inline const QString kAHV = QStringLiteral("Apple Help Viewer");
inline const QString kCHM = QStringLiteral("CHM (Windows HTML Viewer)");

// The header the editor writes: fonts f0 Helvetica, f1 Courier; colours 0 black, 1 link blue,
// 2 red.
inline const QString kHeader = QStringLiteral("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}"
                                              "{\\f1\\fnil Courier;}}{\\colortbl\\red0\\green0\\blue0;"
                                              "\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\\uc0 ");

// A stored page: the header, the page's own opening words, the body and the closing brace.
inline QString Stored(const QString& body) { return kHeader + QStringLiteral("\\f0\\cf0\\fs24 ") + body + u'}'; }

struct Harness {
    HTMLUtils::RunState run;
    BookSettings book;
    Placeholders::Dict placeholders;
    CSSDefinitionDict css;
    OrderedDict<QString, std::shared_ptr<StyleDef>> quickStyles;
    OmittedPages omitted;
    LinkDict links;
    ConvertContext ctx;
    FolderRefPtr page = std::make_shared<FolderRef>(100001, QStringLiteral("Page"), 1);
    QString rtf;

    explicit Harness(const QString& target = kWeb)
    {
        SetTarget(target);
        ctx.run = &run;
        ctx.placeholders = &placeholders;
        ctx.cssDict = &css;
        ctx.quickStyle = [this](const QString& name) { return quickStyles.Value(name); };
        ctx.omitArr = &omitted;
        ctx.pageRTF = [this](const FolderRef&) { return rtf; };
        book.Font(QStringLiteral("Helvetica"));
        book.Size(12);
        // "Default": the bodies below carry no alignment words, and no paragraph is measured
        // against a book alignment.
        book.textalign = 3;
    }

    void SetTarget(const QString& target)
    {
        book.Target(target);
        run.BeginBuild(target == kCHM);
    }

    void AddPlaceholder(const QString& name, const QString& text, std::shared_ptr<StyleDef> style = nullptr)
    {
        auto entry = std::make_shared<GlossaryEntry>(name, text);
        entry->Style = std::move(style);
        placeholders.SetValue(name, entry);
    }

    void AddPageLink(const QString& text, const QString& pageId, const QString& anchor = QString())
    {
        LinkRef link;
        link.LinkText = text;
        link.LinkID = pageId;
        link.anchor = anchor;
        links.SetValue(text, link);
    }

    std::unique_ptr<StylesToHTML> Make(
        const QString& storedRTF, const QString& font = QStringLiteral("Helvetica"), qint32 size = 12)
    {
        rtf = storedRTF;
        return std::make_unique<StylesToHTML>(page, &book, &links, font, size, ctx);
    }

    // The body of a page whose stored text is the header and this body.
    QString Body(const QString& body)
    {
        auto converter = Make(Stored(body));
        return converter->BodyHTML();
    }
};

} // namespace S2H
