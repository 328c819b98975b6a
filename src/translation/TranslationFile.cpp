/*
 * Builds an XML document of a book's translatable texts and writes it to a path the user picks.
 * SaveTranslationFile makes the root and data elements, then has SaveTranslationPage add one page
 * element for each node that has something to translate. For a node, FullText yields the cleaned
 * page text, TagSections cuts the marked runs out of it, and image texts, titles and metadata join
 * them in one Sections dictionary. Two further page elements follow, "toc" for the contents
 * entries and "Miscellaneous" for the navigation texts. The document stays in memory until the
 * last step, so a cancelled run writes nothing.
 */
#include "translation/TranslationFile.h"

#include "export/ExportFolders.h"

#include "export/HomePage.h"
#include "foundation/Progress.h"
#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageMarkup.h"
#include "model/PageStore.h"
#include "platform/HtmlEntities.h"
#include "platform/XMLFiles.h"
#include "rtf/ZOVFindXMLParser.h"
#include "translation/TranslationMarkup.h"

#include <QFileInfo>

namespace {

const QString kTagPrefix = QStringLiteral("str");

// Every text of the file goes through here: a character XML cannot hold (a control character
// that "\u7?" left in a tagged run) would make a file that a translator's tool refuses.
std::string Utf8(const QString& text) { return HtmlEntities::XMLCharacters(text).toStdString(); }

// Which sections carry their original beside the text a translator replaces: the appliers find
// a contents entry, a navigation text or a caption in the book by that original.
enum class Original { Omitted, Kept };

void AppendSection(pugi::xml_node page, const QString& name, const QString& text, Original original = Original::Omitted)
{
    pugi::xml_node section = page.append_child("section");
    section.append_attribute("section").set_value(Utf8(name).c_str());
    // pugixml splits a text holding "]]>" into two sections, so the file stays well formed; the
    // original must stay one node, so it goes in as escaped text.
    section.append_child(pugi::node_cdata).set_value(Utf8(text).c_str());
    if (original == Original::Kept)
        section.append_child("original").append_child(pugi::node_pcdata).set_value(Utf8(text).c_str());
}

// A null cancel pointer means that the run cannot be cancelled.
bool FileCancelled(const TranslationFileParams& params) { return params.cancel != nullptr && params.cancel->load(); }

} // namespace

namespace TranslationFile {

// Placeholders are expanded before the strip calls, so that style, image, anchor and link tags
// brought in by an expansion go as well. The translation markers must survive all these steps,
// because TagSections looks for them in the result.
QString FullText(const QString& pageText, const RTFHelpers::PlaceholderLookup& placeholders)
{
    QString text = HtmlEntities::DecodingFromHTML(pageText);
    text = RTFHelpers::ExpandPlaceholderTags(text, false, placeholders);
    text = Globals::StripAllStyleTags(text);
    text = Globals::StripAllImageTags(text);
    text = Globals::StripAllAnchors(text);
    text = Globals::StripAllZOVLinks(text);
    text.remove(PageMarkup::kZOVHTMLOpen, Qt::CaseInsensitive);
    text.remove(PageMarkup::kZOVHTMLClose, Qt::CaseInsensitive);
    return text;
}

// Positions count from 1, and 0 means not found. The code takes two characters on each side of the
// tag's name. With p = 1 and the name "str-12", b is 9, Mid takes 6 characters from 3, and the
// section is "12". The run "Hello" then starts at 11 and ends before e = 16, which gives the
// length 16 - 9 - 2 = 5.
void TagSections(const QString& fullText, Sections& sections)
{
    const QString open = PageMarkup::kTranslationStart;
    int p = Text::InStr(fullText, open);
    while (p >= 1 && p < fullText.size()) {
        const int e = Text::InStr(p, fullText, PageMarkup::kTranslationCloseStart);
        // A run without a closing tag ends the scan; the sections found before it are kept.
        if (e == 0)
            break;
        const int b = Text::InStr(p, fullText, PageMarkup::kTagEnd);
        if (b == 0)
            break;
        // The tag's name is the prefix, "-" and the number; the section is named by the number.
        const QString name = Text::Mid(fullText, p + 2, b - p - 2);
        // Takes just the second "-" field: a name without a "-" gives an empty section name, and
        // anything after a second "-" is dropped.
        const QString section = name.section(u'-', 1, 1);
        // A closing tag before the end of the opening one leaves no run.
        sections.SetValue(section, b + 2 <= e ? Text::Mid(fullText, b + 2, e - b - 2) : QString());
        // The search goes on from the closing tag, so an opening marker inside a run gets no
        // section of its own and stays part of the outer run's text.
        p = Text::InStr(e, fullText, open);
    }
}

// Adds the page element of one node to data, or nothing when the node has no sections. Everything
// is collected in one dictionary first, because whether the element is needed is known only at the
// end.
void SaveTranslationPage(
    const std::shared_ptr<FolderRef>& node, const TranslationFileParams& params, pugi::xml_node data)
{
    const ModelContext& model = *params.model;
    PageData page;
    page.SourceRef = node;
    page.book = model.CurrentBook.get();
    ImageDict images;
    PageEditorHooks hooks;
    hooks.rtfToPlainText
        = [](const QString& rtf) { return ZOVFindXMLParser::StripRTF(rtf, ZOVFindXMLParser::BodyStart::AfterHeader); };
    // This call must come before images and page.MetaData are read: up to here images is empty and
    // page has been given just its node and its book.
    const QString fullText = FullText(PageStore::TextForPage(page, images, model, hooks), params.placeholders);

    Sections sections;
    TagSections(fullText, sections);
    const auto expand = [&params](const QString& text) {
        return RTFHelpers::ExpandPlaceholderTags(text, false, params.placeholders);
    };
    // The image's id keeps the names apart: image 7 gives "img_7_caption", "img_7_alt" and
    // "img_7_title", each only when its text is not empty. These texts do not pass through
    // FullText, so their placeholders are expanded here.
    for (const auto& [id, image] : images) {
        const QString prefix = QStringLiteral("img_") + QString::number(id);
        if (!image.Caption.isEmpty())
            sections.SetValue(prefix + QStringLiteral("_caption"), expand(image.Caption));
        if (!image.Alt.isEmpty())
            sections.SetValue(prefix + QStringLiteral("_alt"), expand(image.Alt));
        if (!image.Title.isEmpty())
            sections.SetValue(prefix + QStringLiteral("_title"), expand(image.Title));
    }
    // The home page's title is no page name of the contents: it has a section of its own. An
    // HTML Help book's home page bears the book's title.
    if (node->isIndex) {
        const QString title
            = page.book != nullptr && IsCHMTarget(page.book->Target()) ? page.book->Title() : node->DisplayName(model);
        if (!title.isEmpty())
            sections.SetValue(kPageTitleSection, title);
        // A bundle build needs the book's title too, beside the home page's own title, so the two
        // have separate sections.
        if (page.book != nullptr && ExportFolders::IsAppleBundleBuild(*page.book) && !page.book->Title().isEmpty())
            sections.SetValue(kBookTitleSection, page.book->Title());
    }
    // One of the two texts is enough to write both kinds of section, so a page with keywords alone
    // still gets an empty description section.
    if (page.MetaData && (!page.MetaData->Description.isEmpty() || !page.MetaData->Keywords.isEmpty())) {
        sections.SetValue(QStringLiteral("ZOVPageDescription"), page.MetaData->Description);
        // Keywords are numbered from 1 by position: "red blue" gives ".1" for red and ".2" for
        // blue. Empty parts count too, so a double space takes up a number, and an empty keyword
        // text gives a single empty ".1".
        const QStringList keywords = page.MetaData->Keywords.split(u' ');
        for (qsizetype k = 0; k < keywords.size(); ++k)
            sections.SetValue(QStringLiteral("ZOVPageKeyWords.") + QString::number(k + 1), keywords.at(k));
    }
    // Such a page is left out altogether, its full text included.
    if (sections.IsEmpty())
        return;
    pugi::xml_node element = data.append_child("page");
    element.append_attribute("page").set_value(Utf8(QString::number(node->id)).c_str());
    for (const auto& [name, text] : sections)
        AppendSection(
            element, name, text, name.endsWith(QStringLiteral("_caption")) ? Original::Kept : Original::Omitted);
    // The whole page text goes in once, after the sections, under an element name of its own that
    // sets it apart from them.
    element.append_child("fulltext").append_child(pugi::node_cdata).set_value(Utf8(fullText).c_str());
}

// Sections are named by page id. For an HTML Help target the name is encoded before AppendSection,
// so the text and its original hold the same encoded form. The page element is added even for an
// empty list, which the caller therefore checks first.
void SaveTranslationTOC(const QList<QPair<QString, QString>>& contents, const QString& target, pugi::xml_node data)
{
    const bool chm = IsCHMTarget(target);
    pugi::xml_node page = data.append_child("page");
    page.append_attribute("page").set_value("toc");
    for (const auto& [id, name] : contents)
        AppendSection(page, id, chm ? Globals::EncodeForHTML(name) : name, Original::Kept);
}

// Collects the fixed texts around the pages, keyed by section name. A text the book leaves empty
// gets no row, so the result can be empty.
Sections NavigationTexts(const BookSettings& book)
{
    Sections rows;
    if (book.AppleNavLinks) {
        rows.SetValue(QStringLiteral("NavHome"), QStringLiteral("Home"));
        rows.SetValue(QStringLiteral("NavContents"), QStringLiteral("Contents"));
    }
    const std::pair<const char*, QString> texts[] = {
        { "ContentsLink", book.ContentsLinkString },
        { "NextPage", book.NextPageStr },
        { "PrevPage", book.PrevPageStr },
        { "NextChapter", book.NextChapterLinkText },
        { "PrevChapter", book.PreviousChapterLinkText },
        { "UpOneLevel", book.UpOneLevelLinkText },
        { "UpChapterPrefix", book.UpChapterPrefixText },
        { "PrintPage", book.PrintPageLinkText },
    };
    for (const auto& [name, text] : texts) {
        if (!text.isEmpty())
            rows.SetValue(QString::fromLatin1(name), text);
    }
    // The title of the contents page, which a book with frames, with its contents on its home
    // page, or for HTML Help has none of.
    if (!IsCHMTarget(book.Target()) && !book.ContentsOnHomePage && !book.UseFrames)
        rows.SetValue(kContentsTitleSection, HomePage::kContentsTitle);
    return rows;
}

// Pairs of page id and display name in the order HierarchyRefs gives. The home page is skipped,
// since SaveTranslationPage writes its title as a section of that page. Without a BookRef the list
// is empty.
QList<QPair<QString, QString>> ContentsEntries(const ModelContext& model)
{
    QList<QPair<QString, QString>> contents;
    if (!model.BookRef)
        return contents;
    QList<FolderRefPtr> nodes;
    model.BookRef->HierarchyRefs(nodes);
    for (const FolderRefPtr& node : nodes) {
        if (!node->isIndex)
            contents.append({ QString::number(node->id), node->DisplayName(model) });
    }
    return contents;
}

void SaveTranslationGenericItems(const BookSettings& book, pugi::xml_node data)
{
    const Sections rows = NavigationTexts(book);
    if (rows.IsEmpty())
        return;
    pugi::xml_node page = data.append_child("page");
    page.append_attribute("page").set_value("Miscellaneous");
    for (const auto& [name, text] : rows)
        AppendSection(page, name, text, Original::Kept);
}

// Returns the path written, or an empty string when the run is refused, cancelled or fails. The
// checks that need no user input come before the save dialog, so a path is not asked for in vain.
QString SaveTranslationFile(const TranslationFileParams& params)
{
    UserPrompts& prompts = *params.prompts;
    const ModelContext* model = params.model;
    // A shared pointer of its own keeps the settings alive through the dialog and the whole run;
    // root does the same for the tree.
    const std::shared_ptr<BookSettings> book = model != nullptr ? model->CurrentBook : nullptr;
    if (!book) {
        prompts.Beep();
        return {};
    }
    if (book->baselanguage.isEmpty()) {
        prompts.myAlert(kNoBaseLanguage, true);
        return {};
    }
    const std::shared_ptr<FolderRef> root = model->BookRef;
    if (!root) {
        prompts.Beep();
        return {};
    }
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    SaveFileRequest request;
    request.prompt = QStringLiteral("Save translation file to...");
    request.title = QStringLiteral("Save Translation File");
    request.folder = QFileInfo(book->File()).absolutePath();
    request.suggestedName = book->Title() + QStringLiteral(" Translation") + kExtension;
    request.filter = QStringLiteral("Quillory 5 Translation (*") + kExtension + u')';
    const QString path = prompts.ChooseSaveFileFor(request);
    if (path.isEmpty())
        return {};

    pugi::xml_document document;
    pugi::xml_node rootElement = document.append_child("root");
    rootElement.append_attribute("title").set_value(Utf8(Globals::EncodeForHTML(book->Title())).c_str());
    rootElement.append_attribute("sourcelanguage").set_value(Utf8(book->baselanguage).c_str());
    rootElement.append_attribute("target").set_value(Utf8(book->Target()).c_str());
    pugi::xml_node data = rootElement.append_child("data");
    // pugixml reports a failed append as a null node, which tests false here.
    if (!rootElement || !data) {
        prompts.myAlert(kCannotCreate, true);
        return {};
    }

    Progress* progress = params.progress;
    const QString step = QStringLiteral("Creating translation file");
    for (qsizetype n = 0; n < nodes.size(); ++n) {
        if (FileCancelled(params)) {
            if (progress != nullptr)
                progress->EndProgress();
            // The document is simply dropped, so a file that already stood at the chosen path is
            // unchanged.
            return {};
        }
        if (progress != nullptr)
            progress->ShowProgress(step, n + 1, nodes.size(), QString());
        SaveTranslationPage(nodes.at(n), params, data);
    }
    const QList<QPair<QString, QString>> contents = ContentsEntries(*model);
    if (!contents.isEmpty())
        SaveTranslationTOC(contents, book->Target(), data);
    SaveTranslationGenericItems(*book, data);
    // The progress display ends before the write, so it is already closed when either of the
    // closing messages appears.
    if (progress != nullptr)
        progress->EndProgress();

    if (!Globals::WriteXML(path, &document)) {
        prompts.myAlert(kCannotWrite, true);
        return {};
    }
    prompts.myAlert(kComplete, true);
    return path;
}

} // namespace TranslationFile
