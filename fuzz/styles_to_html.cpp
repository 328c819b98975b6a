// The page converter over any stored text with inline markup, for each target, with libraries
// that hold something for every kind of marker.

#include "FuzzSupport.h"

#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "html/StylesToHTML.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"

#include <memory>

QUILLORY_FUZZ_INIT

namespace {

// The order matters: the option bits index this array, and the build set-up below compares the
// target with entry 2, the CHM one.
const QString kTargets[] = { QStringLiteral("Web Browser"), QStringLiteral("Apple Help Viewer"),
    QStringLiteral("CHM (Windows HTML Viewer)") };

// Without a style argument the entry's Style stays null, so the same helper makes plain and styled
// placeholders.
void AddPlaceholder(
    Placeholders::Dict& dict, const QString& name, const QString& text, std::shared_ptr<StyleDef> style = {})
{
    auto entry = std::make_shared<GlossaryEntry>(name, text);
    entry->Style = std::move(style);
    dict.SetValue(name, entry);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte picks the options and the rest is the page text. Empty input gives options 0
    // and an empty page, so data is not read.
    const uint8_t options = size > 0 ? data[0] : 0;
    const QString text = size > 0 ? Fuzz::Text(data + 1, size - 1) : QString();
    // The low two bits give 0 to 3 and the remainder folds 3 back to 0: options 6 has low bits 2,
    // so it picks CHM, and its bit 4 selects the preview branch.
    const QString& target = kTargets[(options & 3) % 3];

    HTMLUtils::RunState run;
    if ((options & 4) != 0)
        run.BeginPreview(QStringLiteral(".html"));
    else
        run.BeginBuild(target == kTargets[2]);

    BookSettings book;
    book.Target(target);
    book.Font(QStringLiteral("Helvetica"));
    book.Size(12);

    // The texts differ on purpose: "b" nests "a" beside characters that HTML reserves, "c" names
    // itself, so its expansion has no natural end, and "s" carries a bold style.
    Placeholders::Dict placeholders;
    AddPlaceholder(placeholders, QStringLiteral("a"), QStringLiteral("Acme"));
    AddPlaceholder(placeholders, QStringLiteral("b"), QStringLiteral("[[placeholder]]a[[/placeholder]] & <b>"));
    AddPlaceholder(placeholders, QStringLiteral("c"), QStringLiteral("[[placeholder]]c[[/placeholder]]"));
    auto bold = std::make_shared<StyleDef>(QStringLiteral("Helvetica"), 12);
    bold->Bold = true;
    AddPlaceholder(placeholders, QStringLiteral("s"), QStringLiteral("strong"), bold);

    CSSDefinitionDict css;
    auto box = std::make_shared<UserDefCSS>(QStringLiteral("box"));
    box->AddAttributeValue(QStringLiteral("border"), QStringLiteral("1px solid black"));
    css.SetValue(QStringLiteral("box"), box);

    auto note = std::make_shared<StyleDef>();
    note->StyleName = QStringLiteral("Note");
    note->Italic = true;

    // Each link is filed under its own LinkText. The web link's key keeps its placeholder marker
    // unexpanded.
    LinkDict links;
    LinkRef pageLink;
    pageLink.LinkText = QStringLiteral("link");
    pageLink.LinkID = QStringLiteral("100002");
    pageLink.anchor = QStringLiteral("part");
    links.SetValue(pageLink.LinkText, pageLink);
    LinkRef web;
    web.LinkText = QStringLiteral("web [[placeholder]]a[[/placeholder]]");
    web.WebURL = QStringLiteral("https://example.org/?q=a&b=c");
    web.isWebLink = true;
    links.SetValue(web.LinkText, web);

    OmittedPages omitted;
    // The context holds plain pointers to these locals, and its lambdas capture note and text by
    // reference, so all of them are declared before the converter and outlive it.
    ConvertContext ctx;
    ctx.run = &run;
    ctx.placeholders = &placeholders;
    ctx.cssDict = &css;
    ctx.quickStyle
        = [&note](const QString& name) { return name == QStringLiteral("Note") ? note : std::shared_ptr<StyleDef>(); };
    ctx.omitArr = &omitted;
    // Whichever page is asked for, the answer is the same fuzzed text.
    ctx.pageRTF = [&text](const FolderRef&) { return text; };

    auto page = std::make_shared<FolderRef>(100001, QStringLiteral("Page"), 1);
    // The page's ID, 100001, differs from the page link's 100002, so that link leads to another
    // page. The body is asked for only if construction left ErrorCode at 0.
    StylesToHTML converter(page, &book, &links, QStringLiteral("Helvetica"), 12, ctx);
    if (converter.ErrorCode == 0)
        (void)converter.BodyHTML();
    return 0;
}
