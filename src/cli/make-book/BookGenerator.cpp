/*
 * Writes a complete sample help book into an empty folder: page files, index database, pictures,
 * placeholder library and settings file. Generate first plans and saves the tree of index,
 * chapters and pages, then draws the pictures, then lets a PageWriter compose each page, so that a
 * page can link to nodes that come after it. One SeededRandom runs through all these steps, so
 * adding, removing or moving a single draw changes everything made after it for the same seed. The
 * small path functions give Generate and its callers the same folder names.
 */
#include "BookGenerator.h"

#include "HelpText.h"
#include "PngWriter.h"
#include "SeededRandom.h"
#include "StyledPage.h"

#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/FolderRef.h"
#include "model/GlossaryEntry.h"
#include "model/ImageRef.h"
#include "model/MetaDataInfo.h"
#include "model/ModelContext.h"
#include "model/PageIds.h"
#include "model/PageMarkup.h"
#include "model/PageStore.h"
#include "model/ProjectLoading.h"
#include "platform/Database.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <memory>

namespace BookGenerator {

namespace {

// The page editor's base font: a page stored in another asks, when first opened, to rewrite
// every page of the book.
const QString kBaseFont = QStringLiteral("Lucida Grande");
// Used for the text of the pages, the book's own Size and the BaseSize handed to
// PageStore::SaveFile; the three have to stay equal.
constexpr qint32 kBaseSize = 12;

// A picture file in the images folder. Width and height are the pixel size it was drawn at, and
// ImageTag copies them into the page's image record.
struct Picture {
    QString name;
    int width = 0;
    int height = 0;
};

// One node of the book. Generate lists the index first, then each chapter directly followed by its
// pages: 3 pages in 2 chapters give 0 index, 1 chapter, 2 and 3 pages, 4 chapter, 5 page. The
// position in that list is how nodes refer to each other; the id of the saved page is in ref.
struct NodePlan {
    enum Kind { Index, Chapter, Page };
    Kind kind = Page;
    // Shared with the parent's FolderRef and with the PageData of the save. It is made with id 0,
    // and its id is read only after Save has succeeded.
    FolderRefPtr ref;
    QString title;
    QList<int> children; // indexes into the plan list
    QList<int> anchors; // indexes into the anchor name list, in page order
    // A large page gets at least 4 anchors and 5 to 12 paragraphs under each, where others get 1
    // to 3 of both.
    bool large = false;
};

// The keys and texts of the placeholder library. The pages hold only tags with the keys, so a key
// used in Placeholder or Footer needs an entry here; Generate writes the list to the library file
// in this order.
const QList<std::pair<QString, QString>>& Placeholders()
{
    static const QList<std::pair<QString, QString>> list = {
        { QStringLiteral("ProductName"), QStringLiteral("Inkwell Notes") },
        { QStringLiteral("Version"), QStringLiteral("2.4") },
        { QStringLiteral("CompanyName"), QStringLiteral("Example Software Ltd.") },
        { QStringLiteral("SupportEmail"), QStringLiteral("support@example.com") },
        { QStringLiteral("Copyright"), QString::fromUtf16(u"\u00a9 2025 Example Software Ltd.") },
    };
    return list;
}

// --- Pictures -----------------------------------------------------------------------------------

// A small screenshot-like picture: a gradient desktop, a window with a title bar and lines of
// "text", in colours of the seed.
QByteArray DrawPicture(SeededRandom& rng, int width, int height)
{
    // Nine draws in a fixed order, independent of the picture's size. Generate's later draws
    // follow on from them.
    const int r1 = rng.Range(40, 200), g1 = rng.Range(40, 200), b1 = rng.Range(40, 200);
    const int r2 = rng.Range(40, 200), g2 = rng.Range(40, 200), b2 = rng.Range(40, 200);
    const int barR = rng.Range(0, 120), barG = rng.Range(0, 120), barB = rng.Range(60, 200);
    // A picture of 96 by 60 has its window from x 12 up to 84 and y 10 up to 53; right and bottom
    // are the first pixels outside it.
    const int left = width / 8, top = height / 6, right = width - width / 8, bottom = height - height / 8;
    // The cast widens the product before it is multiplied out, so the byte count is not computed
    // in int. The buffer holds three bytes a pixel, row after row without padding.
    QByteArray rgb(qsizetype(width) * height * 3, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Red runs from left to right, green from top to bottom and blue along the diagonal.
            // Multiplying before dividing keeps the integer steps: from 40 to 200 at x 50 of 100
            // gives 40 + 160 * 50 / 100 = 120, while 50 / 100 on its own would be 0.
            int r = r1 + (r2 - r1) * x / width;
            int g = g1 + (g2 - g1) * y / height;
            int b = b1 + (b2 - b1) * (x + y) / (width + height);
            const bool inWindow = x >= left && x < right && y >= top && y < bottom;
            if (inWindow) {
                const bool border = x == left || x == right - 1 || y == top || y == bottom - 1;
                const bool titleBar = y < top + qMax(3, height / 10);
                // Counts rows from three pixels below the title bar; negative above that. With
                // height 60 the window starts at 10 and the bar is 6 high, so row 0 is y 19. Two
                // rows of every five carry text, and the row * 7 term varies where they end on the
                // right.
                const int row = y - top - qMax(3, height / 10) - 3;
                const bool textLine
                    = row >= 0 && row % 5 < 2 && x > left + 3 && x < right - 3 - (row * 7) % (width / 3 + 1);
                // The order matters: the border also lies within the title bar's rows and has to
                // win there.
                if (border) {
                    r = g = b = 60;
                } else if (titleBar) {
                    r = barR;
                    g = barG;
                    b = barB;
                } else if (textLine) {
                    r = g = b = 150;
                } else {
                    r = g = b = 250;
                }
            }
            char* pixel = rgb.data() + (qsizetype(y) * width + x) * 3;
            pixel[0] = char(r);
            pixel[1] = char(g);
            pixel[2] = char(b);
        }
    }
    return rgb;
}

// --- One page's text ----------------------------------------------------------------------------

class PageWriter {
public:
    // Keeps references to the generator, the plans and the pictures, so all three must outlive the
    // writer. self is the position of the written page in plans, not its page id.
    PageWriter(SeededRandom& rng, const QList<NodePlan>& plans, const QList<Picture>& pictures, int self)
        : page(kBaseFont, kBaseSize)
        , pRng(rng)
        , pPlans(plans)
        , pPictures(pictures)
        , pSelf(self)
    {
    }

    // The results, which Generate reads once the page is written. The link records hold positions
    // in this page's text, so text may only be added at its end.
    StyledPage page;
    LinkDict links;
    AnchorDict anchors;
    ImageDict images;
    MetaDataInfo meta;

    void Heading(const QString& text)
    {
        page.StartParagraph(StyledPage::AlignCenter);
        CharStyle style = page.Plain();
        style.font = QStringLiteral("Georgia");
        style.size = 18;
        style.bold = true;
        style.color = Color(0x1F3A5F);
        page.Append(text, style);
    }

    // A subheading that is also the anchor links point to.
    void AnchorHeading(int anchorIndex)
    {
        // The index selects from two parallel lists, the names and the headings. The record is
        // keyed by the name, so a page needs distinct anchors; Generate draws them without
        // repeats.
        const QString name = HelpText::AnchorNames().at(anchorIndex);
        const QString heading = HelpText::AnchorHeadings().at(anchorIndex);
        page.StartParagraph();
        CharStyle style = page.Plain();
        style.bold = true;
        // The tags go into the same run as the heading, which puts the anchor's marks in the page
        // text itself, while the record below holds only name and heading.
        page.Append(PageMarkup::AnchorOpenTag(name) + heading + PageMarkup::AnchorCloseTag(), style);
        AnchorRef anchor(name, heading);
        anchors.SetValue(name, anchor);
    }

    void Placeholder(const QString& name)
    {
        // Placeholders are black whatever the text around them.
        CharStyle style = page.Plain();
        page.Append(PageMarkup::PlaceholderTag(name), style);
    }

    void Plain(const QString& text) { page.Append(text, page.Plain()); }

    // A sentence with, now and then, a few words set apart in another look.
    void Sentence(const QString& sentence)
    {
        const QStringList words = sentence.split(u' ');
        int styledFrom = -1;
        int styledTo = -1;
        CharStyle accent = page.Plain();
        // Sentences of three words or fewer stay plain and use up no draw, because the size is
        // tested first.
        if (words.size() > 3 && pRng.Chance(55)) {
            // The span starts at the last word but one at the latest and covers one to three
            // words, cut off at the end of the sentence. With 6 words and a start at 4, an extra
            // of 2 would reach 6 and is held to 5.
            styledFrom = pRng.Range(0, int(words.size()) - 2);
            styledTo = qMin(int(words.size()) - 1, styledFrom + pRng.Range(0, 2));
            accent = Accent();
        }
        // With a span of words 2 to 4, the blank before word 2 is plain and those before 3 and 4
        // take the accent, so an underline runs unbroken through the span. Without a span both
        // bounds are -1 and no word matches.
        for (int i = 0; i < words.size(); ++i) {
            const bool styled = i >= styledFrom && i <= styledTo;
            // The blank before a word goes with the plain text, so a styled span never starts
            // with one.
            if (i > 0)
                page.Append(QStringLiteral(" "), styled && i > styledFrom ? accent : page.Plain());
            page.Append(words.at(i), styled ? accent : page.Plain());
        }
    }

    // Adds two to five sentences, some followed by a key to press or a page link. Callers pass
    // false when links made here could claim a text that they need for a link of their own later
    // on the page.
    void BodyParagraph(bool allowLinks)
    {
        page.StartParagraph();
        const int sentences = pRng.Range(2, 5);
        for (int s = 0; s < sentences; ++s) {
            if (s > 0)
                Plain(QStringLiteral(" "));
            if (pRng.Chance(12))
                Sentence(pRng.Pick(HelpText::InternationalSentences()));
            else
                Sentence(pRng.Pick(HelpText::Sentences()));
            if (pRng.Chance(15)) {
                Plain(QStringLiteral(" Press "));
                CharStyle key = page.Plain();
                key.font = QStringLiteral("Courier New");
                page.Append(pRng.Pick(HelpText::KeyNames()), key);
                Plain(QStringLiteral(" to try it."));
            }
            if (allowLinks && pRng.Chance(20)) {
                Plain(QStringLiteral(" See "));
                // A title that is already linked on this page is refused, and plain words fill the
                // gap so that the sentence still reads.
                if (!PageLink(RandomTarget()))
                    Plain(QStringLiteral("the contents"));
                Plain(QStringLiteral("."));
            }
        }
    }

    void IntroParagraph()
    {
        page.StartParagraph();
        switch (pRng.Range(0, 2)) {
        case 0:
            Plain(QStringLiteral("This page is part of the "));
            Placeholder(QStringLiteral("ProductName"));
            Plain(QStringLiteral(" help. "));
            break;
        case 1:
            Plain(QStringLiteral("In "));
            Placeholder(QStringLiteral("ProductName"));
            Plain(QStringLiteral(" "));
            Placeholder(QStringLiteral("Version"));
            Plain(QStringLiteral(", this works as described below. "));
            break;
        default:
            Plain(QStringLiteral("Questions? Write to "));
            Placeholder(QStringLiteral("SupportEmail"));
            Plain(QStringLiteral(". "));
            break;
        }
        Sentence(pRng.Pick(HelpText::Sentences()));
    }

    void EmptyParagraph() { page.StartParagraph(); }

    // A centred picture, now and then with a caption in the record.
    void ImageParagraph()
    {
        page.StartParagraph(StyledPage::AlignCenter);
        ImageTag(false);
    }

    void ImageTag(bool inlineImage)
    {
        // Without pictures nothing is written, and ImageParagraph then leaves just its empty
        // centred paragraph.
        if (pPictures.isEmpty())
            return;
        const Picture& picture = pRng.Pick(pPictures);
        ImageRef image;
        // Numbers the page's images from 1 in the order they are written. This relies on each
        // image being stored in the dictionary before the next one is made, which the last line of
        // this method does.
        image.id = qint32(images.Count()) + 1;
        image.ImageName = picture.name;
        image.Width = picture.width;
        image.Height = picture.height;
        image.Title = pPlans.at(pSelf).title;
        image.Alt = QStringLiteral("Screenshot: ") + pPlans.at(pSelf).title;
        image.Inline = inlineImage;
        image.InlineAlign = inlineImage ? QStringLiteral("middle") : QStringLiteral("default");
        if (pRng.Chance(60))
            image.Caption
                = QStringLiteral("Figure ") + QString::number(image.id) + QStringLiteral(": ") + pPlans.at(pSelf).title;
        CharStyle style = page.Plain();
        style.bold = true;
        // The reference text is taken after all fields are set, so that it is made from the
        // finished record. The tag goes into the text and the record into images, and both come
        // from the same object.
        page.Append(image.TextWinRef(), style);
        images.SetValue(image.id, image);
    }

    // A raw-HTML section: a table of settings, one HTML line per paragraph, in the plain look.
    void RawHTMLTable()
    {
        // Each HTML line gets its own paragraph and the base look, so no accent or link style gets
        // into the markup.
        const auto line = [this](const QString& text) {
            page.StartParagraph();
            Plain(text);
        };
        line(PageMarkup::ZOVHTMLOpenTag());
        line(QStringLiteral("<table title=\"Settings\" border=\"1\" cellpadding=\"4\">"));
        line(QStringLiteral("<tr><th>Setting</th><th>Default</th><th>More</th></tr>"));
        const int rows = pRng.Range(2, 6);
        for (int r = 0; r < rows; ++r) {
            // One index serves both TableSettings and TableDefaults, which therefore have to match
            // entry for entry.
            const int i = pRng.Range(0, int(HelpText::TableSettings().size()) - 1);
            const int target = RandomTarget();
            QString title = pPlans.at(target).title;
            // The title goes straight into markup, where a bare ampersand would begin a character
            // reference. Links in the editor text keep the title as it is.
            title.replace(QStringLiteral("&"), QStringLiteral("and"));
            // The target is written as its page id in square brackets. These links are not entered
            // in links, so they don't count in the report and can't collide with a link text of
            // the page.
            QString more = QStringLiteral("<a href=\"[") + QString::number(pPlans.at(target).ref->id)
                + QStringLiteral("]\">") + title + QStringLiteral("</a>");
            // Only the first row can hold a picture, and its tag bypasses images too: it names the
            // file through the image folder token instead of an image id.
            if (r == 0 && !pPictures.isEmpty() && pRng.Chance(40))
                more += QStringLiteral(" <img src= ") + PageMarkup::ImageFolderToken() + u'/'
                    + pRng.Pick(pPictures).name + QStringLiteral(" >");
            line(QStringLiteral("<tr><td>") + HelpText::TableSettings().at(i) + QStringLiteral("</td><td>")
                + HelpText::TableDefaults().at(i) + QStringLiteral("</td><td>") + more + QStringLiteral("</td></tr>"));
        }
        line(QStringLiteral("</table>"));
        line(PageMarkup::ZOVHTMLCloseTag());
    }

    // "See also" with a page link, an anchor link and a web link.
    void SeeAlso()
    {
        page.StartParagraph();
        Plain(QStringLiteral("See also "));
        // Both link attempts can be refused, the first because its title is already linked, the
        // second also for want of a page with anchors. Plain words then take their place.
        if (!PageLink(RandomTarget()))
            Plain(QStringLiteral("the other pages of this chapter"));
        Plain(QStringLiteral(", "));
        if (!AnchorLink())
            Plain(QStringLiteral("the index"));
        Plain(QStringLiteral(" and "));
        WebLink();
        Plain(QStringLiteral("."));
    }

    void Footer()
    {
        page.StartParagraph(StyledPage::AlignRight);
        CharStyle note = page.Plain();
        note.italic = true;
        note.size = 10;
        note.color = Color(0x666666);
        page.Append(QStringLiteral("Last reviewed for version "), note);
        // Copies the small italic look but resets the colour, since placeholders stay black even
        // inside the grey note.
        CharStyle tag = note;
        tag.color = Color();
        page.Append(PageMarkup::PlaceholderTag(QStringLiteral("Version")), tag);
        page.Append(QStringLiteral(". "), note);
        page.Append(PageMarkup::PlaceholderTag(QStringLiteral("Copyright")), tag);
    }

    // A link to the node; false when its text is already a link of this page.
    bool PageLink(int target, const QString& anchor = QString(), const QString& text = QString())
    {
        // The link text is the key of links, so one page can hold a given text only once. When the
        // text is taken, nothing is appended and the caller has to supply other words.
        const QString linkText = text.isEmpty() ? pPlans.at(target).title : text;
        if (links.HasKey(linkText))
            return false;
        // Append gives the position where the run starts. Together with the length of the text it
        // makes the record complete, which is what lets Generate save without a link scan.
        const qint32 start = page.Append(linkText, page.LinkStyle());
        links.SetValue(linkText,
            LinkRef(
                QString::number(pPlans.at(target).ref->id), linkText, start, qint32(linkText.size()), anchor, false));
        return true;
    }

    bool AnchorLink()
    {
        const int target = RandomPage();
        if (target < 0 || pPlans.at(target).anchors.isEmpty())
            return false;
        const int anchor = pRng.Pick(pPlans.at(target).anchors);
        // The text joins heading and page title, as in "Setup in Printing", so it can stand on the
        // same page as a plain link whose text is just "Printing".
        return PageLink(target, HelpText::AnchorNames().at(anchor),
            HelpText::AnchorHeadings().at(anchor) + QStringLiteral(" in ") + pPlans.at(target).title);
    }

    void WebLink()
    {
        const int i = pRng.Range(0, int(HelpText::WebAddresses().size()) - 1);
        const QString text = HelpText::WebLinkTexts().at(i);
        // A text already linked on this page is repeated as plain text, so the sentence around it
        // stays whole and callers have no failure to handle.
        if (links.HasKey(text)) {
            Plain(text);
            return;
        }
        const QString url = HelpText::WebAddresses().at(i);
        const qint32 start = page.Append(text, page.LinkStyle());
        LinkRef link(url, text, start, qint32(text.size()), QString(), true);
        link.isWebLink = true;
        link.ShowInNewWindow = pRng.Chance(50);
        links.SetValue(text, link);
    }

    void MetaData(const QString& description)
    {
        QStringList keywords;
        // Takes the title's words of more than three letters in lower case: "Print the Page" gives
        // "print, page". One drawn word is added, so the list is not empty even when the title has
        // only short words.
        for (const QString& word : pPlans.at(pSelf).title.split(u' ')) {
            if (word.size() > 3)
                keywords.append(word.toLower());
        }
        keywords.append(pRng.Pick(HelpText::TitleObjects()).toLower());
        meta.Keywords = keywords.join(QStringLiteral(", "));
        meta.Description = description;
        // Of the ten rolls, 0 to 6 give IndexingNA, 7 and 8 IndexingKeywords, and 9 IndexingNone.
        const int roll = pRng.Range(0, 9);
        meta.Indexing = roll < 7 ? MetaDataInfo::IndexingNA
                                 : (roll < 9 ? MetaDataInfo::IndexingKeywords : MetaDataInfo::IndexingNone);
    }

    // Any node but the index page and this one; this one when it is the only other.
    int RandomTarget()
    {
        if (pPlans.size() <= 2)
            return pPlans.size() == 2 ? 1 : 0;
        // Starting at pSelf forces a first draw. With three or more nodes at least one position
        // from 1 up differs from pSelf, so the loop can end.
        int target = pSelf;
        while (target == pSelf)
            target = pRng.Range(1, int(pPlans.size()) - 1);
        return target;
    }

    // A page (not a chapter) other than this one; -1 when there is none.
    int RandomPage()
    {
        // Random tries come first and are limited, because a book may have no other page at all.
        // The scan after them settles it: -1 means that no such page exists, not that the draws
        // were unlucky.
        for (int tries = 0; tries < 16; ++tries) {
            const int target = pRng.Range(1, int(pPlans.size()) - 1);
            if (target != pSelf && pPlans.at(target).kind == NodePlan::Page)
                return target;
        }
        for (int i = 1; i < pPlans.size(); ++i) {
            if (i != pSelf && pPlans.at(i).kind == NodePlan::Page)
                return i;
        }
        return -1;
    }

private:
    CharStyle Accent()
    {
        CharStyle style = page.Plain();
        // Nine equally placed outcomes, two of them bold. A font named here reaches the stored
        // document fonts through the page's Fonts, without being listed anywhere else.
        switch (pRng.Range(0, 8)) {
        case 0:
        case 1:
            style.bold = true;
            break;
        case 2:
            style.italic = true;
            break;
        case 3:
            style.underline = true;
            break;
        case 4:
            style.color = Color(0xCC0000);
            style.bold = true;
            break;
        case 5:
            style.color = Color(0x006600);
            break;
        case 6:
            style.font = QStringLiteral("Times New Roman");
            style.italic = true;
            style.size = 14;
            break;
        case 7:
            style.color = Color(0x663399);
            style.underline = true;
            break;
        default:
            style.font = QStringLiteral("Courier New");
            break;
        }
        return style;
    }

    SeededRandom& pRng;
    const QList<NodePlan>& pPlans;
    const QList<Picture>& pPictures;
    int pSelf;
};

// Composes the first page. It has the only node with position 0, so its children are the chapters,
// and each gets a link with its number of pages.
void WriteIndexPage(PageWriter& w, const QList<NodePlan>& plans, const QString& bookTitle)
{
    w.Heading(bookTitle);
    w.page.StartParagraph();
    w.Plain(QStringLiteral("Welcome to the help for "));
    w.Placeholder(QStringLiteral("ProductName"));
    w.Plain(QStringLiteral(" "));
    w.Placeholder(QStringLiteral("Version"));
    w.Plain(QStringLiteral(". "));
    // A fixed sentence instead of a drawn one, so HelpText::Sentences needs at least 16 entries.
    w.Sentence(HelpText::Sentences().at(15));
    w.ImageParagraph();
    // Anchor 0 is also what Generate enters in the index node's plan; the two have to name the
    // same anchor.
    w.AnchorHeading(0);
    for (const int chapter : plans.at(0).children) {
        w.page.StartParagraph();
        w.PageLink(chapter);
        w.Plain(QString::fromUtf16(u" \u2014 "));
        w.Plain(QString::number(plans.at(chapter).children.size()) + QStringLiteral(" pages"));
    }
    w.page.StartParagraph();
    w.Plain(QStringLiteral("For news and downloads visit "));
    w.WebLink();
    w.Plain(QStringLiteral("."));
    w.RawHTMLTable();
    w.Footer();
    w.MetaData(QStringLiteral("The first page of ") + bookTitle + u'.');
}

void WriteChapterPage(PageWriter& w, const QList<NodePlan>& plans, int self)
{
    const NodePlan& plan = plans.at(self);
    w.Heading(plan.title);
    w.IntroParagraph();
    // No links here: a random link to one of this chapter's pages would take its title, and
    // PageLink would then refuse it in the list below, leaving a bullet without text.
    w.BodyParagraph(false);
    w.page.StartParagraph();
    w.Plain(QStringLiteral("In this chapter:"));
    for (const int child : plan.children) {
        w.page.StartParagraph();
        w.Plain(QString::fromUtf16(u"\u2022 "));
        w.PageLink(child);
    }
    w.Footer();
    w.MetaData(QStringLiteral("The pages of the chapter ") + plan.title + u'.');
}

// Composes an ordinary page with one section for each planned anchor. rng is the generator that w
// draws from as well, so the draws here and those inside w form one sequence and their order
// decides the page. showcase makes sure of a raw-HTML table.
void WritePage(PageWriter& w, SeededRandom& rng, const QList<NodePlan>& plans, int self, bool showcase)
{
    const NodePlan& plan = plans.at(self);
    w.Heading(plan.title);
    w.IntroParagraph();
    // Drawn before the body but used only at the end; moving this draw down would change the whole
    // page for a given seed.
    const QString description = HelpText::Sentences().at(rng.Range(0, int(HelpText::Sentences().size()) - 1));
    w.BodyParagraph(true);
    bool imageDone = false;
    for (int a = 0; a < plan.anchors.size(); ++a) {
        if (rng.Chance(15))
            w.EmptyParagraph();
        w.AnchorHeading(plan.anchors.at(a));
        const int paragraphs = plan.large ? rng.Range(5, 12) : rng.Range(1, 3);
        for (int p = 0; p < paragraphs; ++p) {
            w.BodyParagraph(true);
            if (rng.Chance(10)) {
                w.Plain(QStringLiteral(" "));
                w.ImageTag(true);
            }
        }
        if (!imageDone && (a == 0 || rng.Chance(30))) {
            w.ImageParagraph();
            imageDone = true;
        }
    }
    // Covers a page without anchors, where the loop above does not run, so every ordinary page
    // ends up with one centred picture.
    if (!imageDone)
        w.ImageParagraph();
    if (showcase || rng.Chance(45))
        w.RawHTMLTable();
    w.SeeAlso();
    w.Footer();
    w.MetaData(description);
}

// --- The book -----------------------------------------------------------------------------------

QString UniqueTitle(const QString& title, QHash<QString, int>& used)
{
    // A missing key starts at 0, so the first use returns the title unchanged and the second adds
    // a number: "Printing", then "Printing 2", then "Printing 3".
    const int count = ++used[title];
    return count == 1 ? title : title + u' ' + QString::number(count);
}

// Returns false so that a failing step can report and return in one statement. Messages the model
// has raised so far follow the reason in parentheses, separated by semicolons; a null error drops
// the text.
bool Fail(QString* error, const QString& message, const CollectingPrompts& ui)
{
    if (error != nullptr) {
        *error = message;
        if (!ui.messages.isEmpty())
            *error += QStringLiteral(" (") + ui.messages.join(QStringLiteral("; ")) + u')';
    }
    return false;
}

bool FolderIsEmpty(const QString& folder)
{
    // A folder that doesn't exist counts as empty, since Generate creates it. Hidden and system
    // entries count as content, so a folder that merely looks empty is turned down.
    const QDir dir(folder);
    return !dir.exists() || dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

// Fills in the settings without touching the disk. The database file name is not set here;
// Generate derives it afterwards.
void SetBookSettings(BookSettings& book, const QString& sourceFolder, const QString& title, const QString& destFolder)
{
    book.Title(title);
    book.Target(kWebTarget);
    book.SrcFolder(sourceFolder);
    book.DestFolder(destFolder);
    // Has to be the folder Generate writes the pictures to; both build it as "images" inside the
    // source folder.
    book.ImageFolder = QDir(sourceFolder).filePath(QStringLiteral("images"));
    book.TextEncoding = QStringLiteral("utf8");
    book.Font(QStringLiteral("Helvetica, Arial, sans-serif"));
    book.Size(kBaseSize);
    book.CaptionFont(QStringLiteral("Helvetica"));
    book.CaptionSize = 10;
    book.CaptionItalic = true;
    book.CaptionBold = false;
    book.CaptionUnderline = false;
    book.CaptionColor = Color(0x444444);

    // Everything a new book would take from the preferences is set here, so that the book does
    // not depend on who runs the generator.
    book.CollapsedIndex = false;
    book.HasSubIndexLinks = false;
    book.SubIndexFontSize = 0;
    book.UseTableToContrainWidth = false;
    book.TableWidthPixels = 0;
    book.UseFrames = false;
    book.FrameFixedWidthPane = 0;
    book.FrameFixedWidthPixels = 0;
    book.HasCHMContents = true;
    book.HasCHMIndex = true;
    book.HasCHMFullSearch = true;
    book.HasBackBtn = true;
    book.HasForwardBtn = true;
    book.HasOptionsBtn = true;
    book.HasPrintBtn = true;
    book.HasRefreshBtn = false;
    book.HasShowHideBtn = true;
    book.WinLeft = 100;
    book.WinTop = 100;
    book.WinWidth = 800;
    book.WinHeight = 600;
    book.ContentsLinkString = QStringLiteral("Contents");
    book.IncludeHomeLInks = false;

    book.linkdefault = true;
    book.LinkColor = Color(0x0000FF);
    book.LinkUnderline = true;
    book.VisitedColor = Color(0x663399);
    book.HoverColor = Color(0xCC0000);
    book.HoverUnderline = true;

    book.ShowNextPreviousLinks = true;
    book.NextPageStr = QStringLiteral("Next page");
    book.PrevPageStr = QStringLiteral("Previous page");
    book.NextChapterLinkText = QStringLiteral("Next chapter");
    book.PreviousChapterLinkText = QStringLiteral("Previous chapter");
    book.ShowUpLevelLinks = true;
    book.UpOneLevelLinkText = QStringLiteral("Up");
    book.UpChapterPrefixText = QStringLiteral("Up to");
    book.ShowPrintPageLink = false;
    book.PrintPageLinkText = QStringLiteral("Print page");
    book.minAutoKeyWordLen = 3;
    book.baselanguage = QStringLiteral("en");
}

int DefaultChapterCount(int pages)
{
    // Otherwise the rounded square root: 10 pages give 3 chapters, 13 give 4 and 100 give 10. For
    // one page or more the result is never above the number of pages, so the default passes
    // Generate's check.
    if (pages <= 0)
        return 1;
    return qMax(1, int(std::lround(std::sqrt(double(pages)))));
}

// Cleaning the path drops a trailing slash, so "books/demo/" gives "books/demo-site" beside the
// book and not a "-site" folder inside it.
QString SiteFolderFor(const QString& folder) { return QDir::cleanPath(folder) + QStringLiteral("-site"); }

QString SourceFolderFor(const QString& folder)
{
    return QDir(QDir::cleanPath(folder)).filePath(QStringLiteral("pages"));
}

QString PlaceholderLibraryName() { return QStringLiteral("ZOV Placeholders.xml"); }

namespace {

// The text as one word for a POSIX shell: as it is when it holds only characters no shell reads,
// else in single quotes (a single quote inside as '\'').
QString ShellWord(const QString& text)
{
    // The plus sign keeps an empty text from matching. It then comes back as two single quotes and
    // remains an argument of its own instead of vanishing from the command.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_./:=+,@%-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    QString quoted = text;
    // Closes the quotes, adds an escaped quote and opens them again, so that it's becomes
    // 'it'\''s'.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

} // namespace

// Only composes the command line as text and runs nothing. The book folder is passed as the
// library folder because Generate writes the placeholder library there.
QString BuildCommand(const QString& program, const QString& folder, const QString& settingsFile)
{
    return ShellWord(program) + QStringLiteral(" --library ") + ShellWord(QDir::cleanPath(folder)) + u' '
        + ShellWord(settingsFile);
}

// Returns true only when every part has been written and the model raised no message; report is
// filled in only then. Arguments and the folder are checked before anything is created. Later
// failures leave what was written so far, so another run into the same folder is refused until it
// has been emptied.
bool Generate(const BookOptions& options, BookReport* report, QString* error)
{
    CollectingPrompts ui;
    if (options.folder.isEmpty())
        return Fail(error, QStringLiteral("No book folder was given."), ui);
    if (options.pages < 1)
        return Fail(error, QStringLiteral("A book needs at least one page."), ui);
    // Zero or a negative number asks for the default. The check below guarantees that each chapter
    // gets at least one page.
    const int chapterCount = options.chapters > 0 ? options.chapters : DefaultChapterCount(options.pages);
    if (chapterCount > options.pages)
        return Fail(error, QStringLiteral("There are more chapters than pages."), ui);
    if (options.title.trimmed().isEmpty())
        return Fail(error, QStringLiteral("The book needs a title."), ui);

    const QString folder = QDir::cleanPath(QDir(options.folder).absolutePath());
    // Page ids are raised past the page files already in the folder, and old files would mix
    // with the new book: only an empty folder gives the book the seed describes.
    if (!FolderIsEmpty(folder))
        return Fail(error, QStringLiteral("The folder is not empty: ") + folder, ui);
    const QString sourceFolder = SourceFolderFor(folder);
    const QString imagesFolder = QDir(sourceFolder).filePath(QStringLiteral("images"));
    const QString siteFolder = SiteFolderFor(folder);
    if (!QDir().mkpath(imagesFolder) || !QDir().mkpath(siteFolder))
        return Fail(error, QStringLiteral("Couldn't create the book folders in ") + folder, ui);

    const QString settingsFile = SafeFiles::SafeChildPath(folder, options.title + QStringLiteral(".zo5i"));
    if (settingsFile.isEmpty())
        return Fail(error, QStringLiteral("The title can't name a settings file: ") + options.title, ui);

    auto book = std::make_shared<BookSettings>(settingsFile);
    SetBookSettings(*book, sourceFolder, options.title, siteFolder);
    book->initDBFileName();
    const QString dbFile = book->GetDBFile();
    if (dbFile.isEmpty())
        return Fail(error, QStringLiteral("The title can't name a database file: ") + options.title, ui);
    book->DBFile(dbFile);

    ModelContext context;
    // Collects the model's messages instead of showing them. Fail adds them to its reason, and the
    // check before the report turns any message into a failure even if all calls succeeded.
    context.prompts = &ui;
    context.CurrentBook = book;
    context.SourceFolder = sourceFolder;
    context.baseFont = kBaseFont;
    if (!DBManager::OpenDatabase(book.get(), context))
        return Fail(error, QStringLiteral("Couldn't open the index database ") + dbFile, ui);
    Database& db = *book->DB();
    // One transaction for the whole book: each page's rows are a savepoint inside it, and the
    // file is synced once rather than once a row.
    Database::Transaction transaction(db);
    // The model finds a page's link and anchor rows by scanning their tables: nothing for the
    // one page the editor saves, quadratic for a whole book written at once. These indexes
    // live only while the book is written, so the file keeps the application's own schema.
    const QStringList scratchIndexes { QStringLiteral("bookgen_links"), QStringLiteral("bookgen_anchors") };
    // The loop that drops the indexes works from this list, while the two statements below spell
    // the names out, so a name has to be changed in both places.
    if (!db.SQLExecute(QStringLiteral("CREATE INDEX bookgen_links ON LinksTable(PageID, LinkText)"))
        || !db.SQLExecute(QStringLiteral("CREATE INDEX bookgen_anchors ON AnchorsTable(PageID)")))
        return Fail(error, QStringLiteral("Couldn't prepare the index database: ") + db.ErrorMessage(), ui);

    // Seeded once and then passed by reference, never copied, so that the tree, the pictures and
    // the pages all draw from the same sequence.
    SeededRandom rng(options.seed);

    // The tree first, so that every page can link to any other.
    QList<NodePlan> plans;
    QHash<QString, int> usedTitles;
    {
        NodePlan index;
        index.kind = NodePlan::Index;
        index.title = options.title;
        index.ref = std::make_shared<FolderRef>(0, options.title, 0);
        index.ref->isIndex = true;
        index.ref->directory = true;
        // Parents are saved before their children, because a child's FolderRef is made with its
        // parent's id, and that is known only after Save.
        if (index.ref->Save(book.get(), PageIds::GetMaxRefID(context, book.get(), true)) < 1)
            return Fail(error, QStringLiteral("Couldn't store the index page."), ui);
        book->IndexFileID = index.ref->id;
        book->IndexFileName = options.title;
        PageIds::SetIndexID(index.ref->id, book.get());
        index.anchors.append(0);
        // Counts the book's title as used, so a chapter or page that draws the same title gets a
        // number.
        usedTitles[options.title] = 1;
        plans.append(index);
    }
    const int anchorNames = int(HelpText::AnchorNames().size());
    for (int c = 0; c < chapterCount; ++c) {
        const QList<QString>& names = HelpText::ChapterNames();
        NodePlan chapter;
        chapter.kind = NodePlan::Chapter;
        // Starts over when the names run out: with 10 names, the eleventh chapter takes the first
        // name again and UniqueTitle adds a 2.
        chapter.title = UniqueTitle(names.at(c % names.size()), usedTitles);
        chapter.ref = std::make_shared<FolderRef>(0, chapter.title, plans.at(0).ref->id);
        chapter.ref->directory = true;
        chapter.ref->sortOrder = c;
        if (chapter.ref->Save(book.get(), PageIds::GetMaxRefID(context, book.get(), false)) < 1)
            return Fail(error, QStringLiteral("Couldn't store a chapter."), ui);
        plans[0].ref->SetValue(chapter.ref->id, chapter.ref);
        // The size before the append is the position the chapter is about to get. The list holds a
        // copy, so pages are added to plans[chapterIndex] below and not to the local chapter; only
        // ref is shared by both.
        const int chapterIndex = int(plans.size());
        plans[0].children.append(chapterIndex);
        plans.append(chapter);

        // The first chapters take one page more each until the remainder is used up: 10 pages in 3
        // chapters give 4, 3 and 3.
        const int pagesHere = options.pages / chapterCount + (c < options.pages % chapterCount ? 1 : 0);
        for (int p = 0; p < pagesHere; ++p) {
            NodePlan page;
            page.kind = NodePlan::Page;
            const QString base = rng.Chance(6)
                ? rng.Pick(HelpText::SpecialTitles())
                : rng.Pick(HelpText::TitleVerbs()) + u' ' + rng.Pick(HelpText::TitleObjects());
            page.title = UniqueTitle(base, usedTitles);
            page.ref = std::make_shared<FolderRef>(0, page.title, plans.at(chapterIndex).ref->id);
            page.ref->sortOrder = p;
            page.large = rng.Chance(5);
            // Distinct anchors in a random order, more of them in a large page.
            const int wanted = page.large ? rng.Range(4, anchorNames) : rng.Range(1, 3);
            QList<int> pool;
            for (int a = 0; a < anchorNames; ++a)
                pool.append(a);
            // takeAt removes what it returns, so no anchor comes twice on a page and the range
            // shrinks with the pool.
            for (int a = 0; a < wanted; ++a)
                page.anchors.append(pool.takeAt(rng.Range(0, int(pool.size()) - 1)));
            if (page.ref->Save(book.get(), PageIds::GetMaxRefID(context, book.get(), false)) < 1)
                return Fail(error, QStringLiteral("Couldn't store a page."), ui);
            plans[chapterIndex].ref->SetValue(page.ref->id, page.ref);
            plans[chapterIndex].children.append(int(plans.size()));
            plans.append(page);
        }
    }

    // The pictures the pages share.
    QList<Picture> pictures;
    // One picture for every four nodes, between 3 and 64: 14 nodes give 3, 111 give 27, and 421
    // would give 105 and are held to 64.
    const int pictureCount = qBound(3, int(plans.size()) / 4, 64);
    for (int i = 0; i < pictureCount; ++i) {
        Picture picture;
        // Pads the number to three digits with zeros, as in figure-001.png.
        picture.name = QStringLiteral("figure-%1.png").arg(i + 1, 3, 10, QChar(u'0'));
        picture.width = rng.Range(48, 160);
        picture.height = rng.Range(32, 120);
        const QByteArray png
            = PngWriter::Encode(picture.width, picture.height, DrawPicture(rng, picture.width, picture.height));
        const QString file = SafeFiles::SafeChildPath(imagesFolder, picture.name);
        if (png.isEmpty() || file.isEmpty() || !SafeFiles::AtomicWrite(file, png))
            return Fail(error, QStringLiteral("Couldn't write the picture ") + picture.name, ui);
        pictures.append(picture);
    }

    // The pages, written the way the editor saves them: the rows, then the file.
    int linkCount = 0;
    int anchorCount = 0;
    QList<QString> fonts;
    int firstPage = -1;
    // Finds the page that is sure to get a raw-HTML table. It goes by the kind, as the index and
    // the first chapter come before it in the list.
    for (int i = 0; i < plans.size(); ++i) {
        if (firstPage < 0 && plans.at(i).kind == NodePlan::Page)
            firstPage = i;
    }
    for (int i = 0; i < plans.size(); ++i) {
        const NodePlan& plan = plans.at(i);
        // A new writer for each node, so link texts and image numbers start afresh on every page.
        // By now the plans and pictures are complete and no longer change, which the writer's
        // references and links rely on.
        PageWriter w(rng, plans, pictures, i);
        if (plan.kind == NodePlan::Index)
            WriteIndexPage(w, plans, options.title);
        else if (plan.kind == NodePlan::Chapter)
            WriteChapterPage(w, plans, i);
        else
            WritePage(w, rng, plans, i, i == firstPage);

        PageData data;
        data.SourceRef = plan.ref;
        data.book = book.get();
        data.BaseFont = kBaseFont;
        data.BaseSize = kBaseSize;
        // The RTF, the plain text and the alignments come from the same StyledPage as the link
        // positions, so the four agree with each other.
        data.rtf = w.page.ToRTF();
        data.plainText = w.page.PlainText();
        data.paragraphAlignments = w.page.Alignments();
        data.MetaData = w.meta;
        data.imageDict = w.images;
        data.PageLinks = w.links;
        data.PageAnchors = w.anchors;
        // No link scan: the records already hold the positions of their runs.
        const PageEditorHooks hooks;
        if (!PageStore::SaveFile(data, context, hooks) || !data.SaveErrors.isEmpty())
            return Fail(error, QStringLiteral("Couldn't save the page ") + plan.title + u' ' + data.SaveErrors, ui);
        linkCount += int(w.links.Count());
        anchorCount += int(w.anchors.Count());
        // Collects each font once, in the order of first use. The list is complete only after the
        // last page, which is why it is stored after this loop.
        for (const QString& font : w.page.Fonts()) {
            if (!fonts.contains(font))
                fonts.append(font);
        }
    }

    context.DocumentFonts = fonts;
    if (!ProjectLoading::SaveDocumentFonts(context))
        return Fail(error, QStringLiteral("Couldn't store the document fonts."), ui);
    // Dropped before the commit, inside the transaction that created them, so no committed state
    // of the file contains these indexes.
    for (const QString& name : scratchIndexes) {
        if (!db.SQLExecute(QStringLiteral("DROP INDEX ") + name))
            return Fail(error, QStringLiteral("Couldn't write the index database: ") + db.ErrorMessage(), ui);
    }
    // The indexes the application makes when it first writes a book.
    DBManager::AssureIndexes(&db);
    // Has to come before the VACUUM below, which SQLite refuses to run inside a transaction.
    if (!transaction.Commit())
        return Fail(error, QStringLiteral("Couldn't write the index database: ") + db.ErrorMessage(), ui);
    // Gives back the pages the dropped indexes held.
    if (!db.SQLExecute(QStringLiteral("VACUUM")))
        return Fail(error, QStringLiteral("Couldn't compact the index database: ") + db.ErrorMessage(), ui);

    DictionaryItemXMLDoc library(QDir(folder).filePath(PlaceholderLibraryName()), DictionaryItemXMLDoc::kPlaceholder);
    // The entries keep the order of Placeholders and go into a file in the book folder, outside
    // the database and its transaction.
    QList<DictionaryItemXMLDoc::ItemPtr> entries;
    for (const auto& [key, text] : Placeholders())
        entries.append(std::make_shared<GlossaryEntry>(key, text));
    if (!library.WriteItems(entries))
        return Fail(error, QStringLiteral("Couldn't write the placeholder library: ") + library.Problem(), ui);

    // The settings file is written last, after the database, pages and library it belongs with, so
    // a failure further up leaves no new settings file from this step.
    if (!book->Write(context))
        return Fail(error, QStringLiteral("Couldn't write the settings file ") + settingsFile, ui);
    if (!ui.messages.isEmpty())
        return Fail(error, QStringLiteral("The book model reported problems"), ui);

    if (report != nullptr) {
        report->settingsFile = book->File();
        report->sourceFolder = sourceFolder;
        report->databaseFile = dbFile;
        // Counts the index and the chapters too, since each has a page of its own: 10 pages in 3
        // chapters make 14.
        report->pageFiles = int(plans.size());
        report->links = linkCount;
        report->anchors = anchorCount;
        report->images = int(pictures.size());
    }
    return true;
}

} // namespace BookGenerator
