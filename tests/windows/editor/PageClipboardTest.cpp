/*
 * Copies, cuts and pastes page text between two editors and checks that its link, image and anchor
 * records travel with it. Each editor joins a text area, page state, link runs, undo history and a
 * page clipboard, and both share one PageClips. A test sets the text, adds records and selects a
 * range. Copy() or Cut() then returns the text with its flavours, and the test hands that data to
 * Paste() on either editor. The order matters: the helpers move the selection, so it has to be set
 * again before copying or pasting.
 */
#include "EditorFixture.h"

#include "windows/editor/PageClipboard.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Two editors of one application: their page clips are shared.
struct Editor {
    // Declared first because the history, the links and the clipboard below are built on its area
    // and context.
    EditorFixture f;
    // The history's clock. It stays at 0 in these tests, so no time passes between two edits.
    qint64 ticks = 0;
    EditorUndoHistory history { f.area, [this] { return ticks; } };
    LinkRuns links { f.context };
    PageClipboard clipboard;

    explicit Editor(PageClips& clips)
        : clipboard(f.context, links, history, clips)
    {
        // The page starts with an empty link dictionary rather than none, because the removal
        // callback and MakeLink use it without testing for it.
        f.state.PageLinks = LinkDict();
        // As the editor wires them: the history keeps the page's link records with its text.
        history.SetEvents({ [this] { links.ParseFieldForLinks(0); },
            [this]() -> LinkDict* { return f.state.PageLinks ? &*f.state.PageLinks : nullptr; },
            [this](const LinkRef& link) { f.state.PageLinks->Remove(link.LinkText); } });
    }

    // Makes a link as the page holds it: a run in the link look and a record under the link's
    // text. Two links with the same text would share one record. The link stays selected
    // afterwards.
    void MakeLink(int start, int length, const QString& target)
    {
        f.area.Select(start, length);
        f.area.SetSelBold(true);
        f.area.SetSelUnderline(true);
        f.area.SetSelTextColor(LinkRuns::kLinkColor);
        const QString text = f.area.SelText();
        // The record counts from 1 while the area counts from 0, so a link at 4 is stored with
        // start 5.
        f.state.PageLinks->SetValue(text, LinkRef(target, text, start + 1, length, QString(), false));
    }
    // Enters the record without touching the text; the caller has to insert TextWinRef() to put
    // the tag on the page.
    ImageRef AddImage(const QString& name, qint32 id)
    {
        ImageRef image;
        image.ImageName = name;
        image.id = id;
        f.state.imageDict.SetValue(id, image);
        return image;
    }
};

class PageClipboardTest : public ::testing::Test {
protected:
    // Declared before the editors, which are built with a reference to it.
    PageClips clips;
    Editor one { clips };
    Editor two { clips };
};

TEST_F(PageClipboardTest, CopyCarriesLinksWhollyInsideTheSelection)
{
    one.f.SetText(QStringLiteral("see Setup and Help here"));
    one.MakeLink(4, 5, QStringLiteral("7"));
    one.MakeLink(14, 4, QStringLiteral("8"));

    struct Case {
        int start, length;
        QStringList texts;
    };
    // "Setup" covers 4 to 8 and "Help" 14 to 17 in a text of 23 characters. A link cut by either
    // end of the selection loses its record, though its letters are still copied.
    const Case cases[] = {
        { 4, 5, { QStringLiteral("Setup") } },
        { 5, 4, {} }, // begins one character late
        { 4, 4, {} }, // ends one character early
        { 0, 23, { QStringLiteral("Setup"), QStringLiteral("Help") } },
    };
    for (const Case& c : cases) {
        one.f.area.Select(c.start, c.length);
        const PageClipData data = one.clipboard.Copy();
        QStringList texts;
        // Every record is one line that LinkRef can read back, and the skipped empty part is the
        // one after the last line end.
        for (const QString& line : data.link.split(u'\n', Qt::SkipEmptyParts))
            texts.append(LinkRef(line).LinkText);
        EXPECT_EQ(texts, c.texts) << c.start << "+" << c.length;
        if (!data.link.isEmpty()) {
            EXPECT_TRUE(data.link.endsWith(u'\n')) << "each LINK line is ended";
        }
        // Copy leaves the same lines in the clips that both editors share, and an empty string
        // when no link qualifies.
        EXPECT_EQ(clips.LinkClip, data.link);
    }
}

TEST_F(PageClipboardTest, CopyWithoutLinksOrImagesAddsNoFlavour)
{
    one.f.SetText(QStringLiteral("plain words"));
    one.f.area.Select(0, 5);
    const PageClipData data = one.clipboard.Copy();
    EXPECT_EQ(data.text, QStringLiteral("plain"));
    // The formatted text is carried for plain words too; the link and image flavours stay empty
    // without records.
    EXPECT_FALSE(data.rtf.isEmpty());
    EXPECT_TRUE(data.link.isEmpty());
    EXPECT_TRUE(data.imag.isEmpty());
    EXPECT_TRUE(clips.LinkClip.isEmpty());
    EXPECT_TRUE(clips.ImageClip.isEmpty());
}

TEST_F(PageClipboardTest, LinksTravelBetweenPages)
{
    one.f.SetText(QStringLiteral("see Setup here"));
    one.MakeLink(4, 5, QStringLiteral("7"));
    one.f.area.Select(4, 5);
    const PageClipData data = one.clipboard.Copy();

    // The caret is placed between the two blanks, so the pasted word gets one on either side.
    two.f.SetText(QStringLiteral("x  y"), 2);
    ASSERT_TRUE(two.clipboard.Paste(data));
    EXPECT_EQ(two.f.area.Text(), QStringLiteral("x Setup y"));
    ASSERT_TRUE(two.f.state.PageLinks->HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(two.f.state.PageLinks->Value(QStringLiteral("Setup")).LinkID, QStringLiteral("7"));
    // Detection goes by the look of the text, so finding a run proves that the formatting was
    // pasted along with the record. The word starts at 2 counted from 0, which is the 3 expected
    // below.
    two.links.ParseFieldForLinks(0);
    ASSERT_EQ(two.f.state.LinkDetectArr.size(), 1) << "the pasted run keeps the link look";
    EXPECT_EQ(two.f.state.LinkDetectArr.first().TextStart, 3);
    EXPECT_TRUE(two.f.state.pIsDirty);
}

// Undoing the paste takes out the records it brought with the text; Redo brings both back.
TEST_F(PageClipboardTest, UndoingAPasteTakesItsLinkRecordsOut)
{
    one.f.SetText(QStringLiteral("see Setup here"));
    one.MakeLink(4, 5, QStringLiteral("7"));
    one.f.area.Select(4, 5);
    const PageClipData data = one.clipboard.Copy();

    two.f.SetText(QStringLiteral("x  y"), 2);
    ASSERT_TRUE(two.clipboard.Paste(data));
    ASSERT_TRUE(two.f.state.PageLinks->HasKey(QStringLiteral("Setup")));
    // The history has to take back the record as well as the text, because the page would
    // otherwise hold a link that appears nowhere in it.
    two.history.EditUndo();
    EXPECT_EQ(two.f.area.Text(), QStringLiteral("x  y"));
    EXPECT_FALSE(two.f.state.PageLinks->HasKey(QStringLiteral("Setup"))) << "a save would store a row for it";
    two.history.EditRedo();
    EXPECT_EQ(two.f.area.Text(), QStringLiteral("x Setup y"));
    ASSERT_TRUE(two.f.state.PageLinks->HasKey(QStringLiteral("Setup")));
    EXPECT_EQ(two.f.state.PageLinks->Value(QStringLiteral("Setup")).LinkID, QStringLiteral("7"));
    EXPECT_TRUE(two.f.state.badLinks.isEmpty());
}

TEST_F(PageClipboardTest, ThePageKeepsItsOwnRecordForALinkText)
{
    one.f.SetText(QStringLiteral("Setup"));
    one.MakeLink(0, 5, QStringLiteral("7"));
    one.f.area.Select(0, 5);
    const PageClipData data = one.clipboard.Copy();
    two.f.SetText(QStringLiteral("Setup "), 6);
    two.MakeLink(0, 5, QStringLiteral("99"));
    // MakeLink left "Setup" selected, and a paste now would replace it. The caret goes behind the
    // blank so that the page's own link stays.
    two.f.area.Select(6, 0);
    ASSERT_TRUE(two.clipboard.Paste(data));
    // Both pages have a record for "Setup", with targets 7 and 99. The page pasted into wins, so
    // its existing links keep their target.
    EXPECT_EQ(two.f.state.PageLinks->Value(QStringLiteral("Setup")).LinkID, QStringLiteral("99"));
}

TEST_F(PageClipboardTest, AnOldCopysRecordsStayOutOfALaterPaste)
{
    one.f.SetText(QStringLiteral("see Setup here"));
    one.MakeLink(4, 5, QStringLiteral("7"));
    one.f.area.Select(4, 5);
    // This leaves the record for "Setup" in the shared clips, where a later paste could wrongly
    // pick it up.
    one.clipboard.Copy();
    // Text copied in another program since: the clipboard has no LINK flavour.
    two.f.SetText(QStringLiteral("x"), 1);
    // The pasted text equals the old link's text, but its link flavour is empty. The paste has to
    // go by the data it is given and not by the shared clips.
    ASSERT_TRUE(two.clipboard.Paste(PageClipData { QStringLiteral("Setup"), QString(), QString(), QString() }));
    EXPECT_FALSE(two.f.state.PageLinks->HasKey(QStringLiteral("Setup")));
}

TEST_F(PageClipboardTest, PasteIsRecordedBeforeThePaste)
{
    two.f.SetText(QStringLiteral("ab"), 1);
    ASSERT_TRUE(two.clipboard.Paste(PageClipData { QStringLiteral("XYZ"), QString(), QString(), QString() }));
    EXPECT_EQ(two.f.area.Text(), QStringLiteral("aXYZb"));
    // The caret ends behind the pasted text: 1 + 3 characters.
    EXPECT_EQ(two.f.area.SelStart(), 4);
    // The step is recorded with the text as it was before the paste, so a single undo leads back
    // to "ab".
    EXPECT_EQ(two.history.UndoMenuText(), QStringLiteral("Undo Paste"));
    two.history.EditUndo();
    EXPECT_EQ(two.f.area.Text(), QStringLiteral("ab")) << "undoing Paste takes the pasted text out";
}

TEST_F(PageClipboardTest, CutRecordsFirstAndCarriesPlainTextWithLinks)
{
    one.f.SetText(QStringLiteral("see Setup here"));
    one.MakeLink(4, 5, QStringLiteral("7"));
    // Ten characters, "see Setup ", so the link lies wholly inside.
    one.f.area.Select(0, 10);
    const PageClipData data = one.clipboard.Cut();
    EXPECT_EQ(one.f.area.Text(), QStringLiteral("here"));
    EXPECT_EQ(data.text, QStringLiteral("see Setup "));
    // Unlike Copy, Cut fills no formatted text; the link records still come along and reach the
    // paste below.
    EXPECT_TRUE(data.rtf.isEmpty());
    EXPECT_EQ(LinkRef(data.link.section(u'\n', 0, 0)).LinkText, QStringLiteral("Setup"));
    one.history.EditUndo();
    EXPECT_EQ(one.f.area.Text(), QStringLiteral("see Setup here"));

    two.f.SetText(QString());
    ASSERT_TRUE(two.clipboard.Paste(data));
    EXPECT_TRUE(two.f.state.PageLinks->HasKey(QStringLiteral("Setup")));
}

struct SeamCase {
    const char* marked; // the caret at "|", a selection between "<" and ">"
    const char* pasted;
    bool refused;
};

TEST_F(PageClipboardTest, PasteTrapGuardsTheSeams)
{
    // A paste is refused when it would put two equal brackets side by side at a seam: "[x" behind
    // "a[" would give "a[[x" and so open a tag. "x[" at the same place gives "a[x[b", where the
    // brackets do not touch.
    const SeamCase cases[] = {
        { "a[|b", "[x", true }, { "a|[b", "x[", true }, { "a]|b", "]x", true }, { "a|]b", "x]", true },
        { "a[|b", "x[", false }, { "a[|b", "x[[y]]z", false }, // brackets inside only
        { "a|b", "[[IMAGELINK]]src=p.png[[/IMAGELINK]]", false },
        { "a<]b>c", "x]", true }, // the first selected character is tested
        { "a<b>]c", "x]", false }, // never the character after the selection
    };
    for (const SeamCase& c : cases) {
        QString text = QString::fromUtf8(c.marked);
        int start = int(text.indexOf(u'|'));
        int length = 0;
        if (start >= 0) {
            text.remove(start, 1);
        } else {
            // The "<" is removed before ">" is looked up, so that both positions count in the bare
            // text. "a<]b>c" gives start 1, then ">" at 3 in "a]b>c", hence length 2 and the text
            // "a]bc".
            start = int(text.indexOf(u'<'));
            text.remove(start, 1);
            length = int(text.indexOf(u'>')) - start;
            text.remove(start + length, 1);
        }
        two.f.SetText(text);
        two.f.area.Select(start, length);
        // The editor is used for every row, so beeps are counted from here.
        const int beeps = two.f.prompts.beeps;
        const bool pasted
            = two.clipboard.Paste(PageClipData { QString::fromUtf8(c.pasted), QString(), QString(), QString() });
        EXPECT_EQ(!pasted, c.refused) << c.marked << " <- " << c.pasted;
        EXPECT_EQ(two.f.prompts.beeps - beeps, c.refused ? 1 : 0) << c.marked;
        // A refused paste must leave the text as it was, including a selection it would have
        // replaced.
        if (c.refused) {
            EXPECT_EQ(two.f.area.Text(), text) << c.marked;
        }
    }
}

TEST_F(PageClipboardTest, APasteOverAWholeTagIsRefused)
{
    two.f.SetText(QStringLiteral("a[[placeholder]]P[[/placeholder]]"));
    // The opening tag has 15 characters, the content 1 and the closing tag 16, so these 32 cover
    // the whole element behind the "a".
    two.f.area.Select(1, 32);
    // Set by hand, because selecting through the area alone is not relied on here to update the
    // state.
    two.f.state.WithinTag = true;
    EXPECT_FALSE(two.clipboard.Paste(PageClipData { QStringLiteral("x"), QString(), QString(), QString() }));
    EXPECT_EQ(two.f.prompts.beeps, 1);
    // The refusal comes before anything is recorded, so no empty undo step is left behind.
    EXPECT_FALSE(two.history.CanUndo());
    EXPECT_FALSE(two.f.state.pIsDirty);
}

TEST_F(PageClipboardTest, FlavoursForADragLeaveTheSavedRecordsAndTheSelection)
{
    one.f.SetText(QStringLiteral("see Setup here"));
    one.MakeLink(4, 5, QStringLiteral("7"));
    one.f.area.Select(4, 5);
    const PageClipData copied = one.clipboard.Copy();

    // Another page's selection, made backwards, offered to a drag or the X11 selection.
    const ImageRef image = two.AddImage(QStringLiteral("a.png"), 3);
    two.f.SetText(QStringLiteral("x Help ") + image.TextWinRef());
    two.MakeLink(2, 4, QStringLiteral("8"));
    // A negative length puts the anchor at the end and the caret at 0, which shows below whether
    // the selection keeps its direction.
    two.f.area.Select(two.f.area.Length(), -two.f.area.Length());
    // Builds the same kinds of data as Copy but leaves the shared clips alone, since merely
    // offering a selection must not replace what was copied earlier.
    const PageClipData offered = two.clipboard.Flavours();
    // A link line starts with the link text, followed by a tab.
    EXPECT_TRUE(offered.link.startsWith(QStringLiteral("Help\t"))) << offered.link.toStdString();
    EXPECT_FALSE(offered.imag.isEmpty());
    EXPECT_FALSE(offered.rtf.isEmpty());
    EXPECT_EQ(clips.LinkClip, copied.link);
    EXPECT_EQ(clips.ImageClip, copied.imag);
    EXPECT_EQ(two.f.area.SelAnchor(), two.f.area.Length());
    EXPECT_EQ(two.f.area.SelStart(), 0);

    // The copy's records still reach a paste.
    two.f.area.Select(0, 0);
    ASSERT_TRUE(two.clipboard.Paste(copied));
    EXPECT_EQ(two.f.state.PageLinks->Value(QStringLiteral("Setup")).LinkID, QStringLiteral("7"));
}

TEST_F(PageClipboardTest, ImagesPastedIntoTheirOwnPageAreRenumberedInThePastedText)
{
    const ImageRef first = one.AddImage(QStringLiteral("a.png"), 1);
    const ImageRef second = one.AddImage(QStringLiteral("b.png"), 2);
    one.f.SetText(first.TextWinRef() + QStringLiteral(" and ") + second.TextWinRef());
    one.f.area.Select(0, one.f.area.Length());
    const PageClipData data = one.clipboard.Copy();
    // Two records with one line end between them, and none after the last, unlike the link lines.
    ASSERT_EQ(data.imag.split(u'\n').size(), 2);
    EXPECT_FALSE(data.imag.endsWith(u'\n')) << "IMAG lines are joined, not ended";

    one.f.area.Select(one.f.area.Length(), 0);
    // A separate line keeps the old and the new tags apart. The start of the paste is read after
    // it, so the comparison below begins exactly at the pasted text.
    one.f.area.SetSelText(QStringLiteral("\r"));
    const int pasteStart = one.f.area.Length();
    ASSERT_TRUE(one.clipboard.Paste(data));

    const QString text = one.f.area.Text();
    EXPECT_TRUE(text.startsWith(first.TextWinRef() + QStringLiteral(" and ") + second.TextWinRef()))
        << "the page's own tags stay";
    // The ids 1 and 2 are taken on this page, so the copies become 3 and 4. The expected tags are
    // built from the same records with just the id changed.
    ImageRef third = first;
    third.id = 3;
    ImageRef fourth = second;
    fourth.id = 4;
    EXPECT_EQ(text.mid(pasteStart), third.TextWinRef() + QStringLiteral(" and ") + fourth.TextWinRef());
    EXPECT_EQ(one.f.state.imageDict.Value(3).ImageName, QStringLiteral("a.png"));
    EXPECT_EQ(one.f.state.imageDict.Value(4).ImageName, QStringLiteral("b.png"));
    // The page's first record must survive, since its tag is still in the text.
    EXPECT_EQ(one.f.state.imageDict.Value(1).ImageName, QStringLiteral("a.png"));
}

// Pasted anchors are entered for their rows; a name another anchor of the text holds is
// changed to a free one, while an anchor cut and pasted back keeps its name and its record.
TEST_F(PageClipboardTest, PastedAnchorsAreEnteredUnderFreeNames)
{
    const QString notes = QStringLiteral("[[anchor name=\"notes\"]]N[[/anchor]]");
    const QString both = notes + QStringLiteral("[[anchor name=\"notes1\"]]M[[/anchor]]");
    one.f.SetText(both);
    one.f.area.Select(0, one.f.area.Length());
    const PageClipData data = one.clipboard.Copy();

    two.f.SetText(QStringLiteral("x "));
    two.f.area.Select(2, 0);
    ASSERT_TRUE(two.clipboard.Paste(data));
    EXPECT_EQ(two.f.area.Text(), QStringLiteral("x ") + both);
    ASSERT_TRUE(two.f.state.PageAnchors.has_value());
    // Neither name is in use on the second page, so both are entered unchanged and in text order.
    EXPECT_EQ(two.f.state.PageAnchors->Keys(), (QList<QString> { QStringLiteral("notes"), QStringLiteral("notes1") }));
    EXPECT_EQ(two.f.state.PageAnchors->Value(QStringLiteral("notes1")).Text, QStringLiteral("M"));
    EXPECT_EQ(two.f.area.SelStart(), two.f.area.Length()) << "the caret after the pasted text";

    // Again: both names are taken, and the second paste's own names do not clash either.
    ASSERT_TRUE(two.clipboard.Paste(data));
    // The offset skips "x " and the first paste. "notes" becomes "notes2" because "notes1" is
    // taken, and "notes1" becomes "notes11", which clashes with none of the other three.
    EXPECT_EQ(two.f.area.Text().mid(2 + int(both.size())),
        QStringLiteral("[[anchor name=\"notes2\"]]N[[/anchor]][[anchor name=\"notes11\"]]M[[/anchor]]"));
    EXPECT_EQ(two.f.state.PageAnchors->Count(), 4);
    EXPECT_EQ(two.f.area.SelStart(), two.f.area.Length());

    // Undone, the second paste's records go with its anchors; redone, they come back.
    two.history.EditUndo();
    // Undo changes the text; Reconcile then brings the anchor records in line with the anchors
    // found in it, so it runs before the names are compared.
    two.f.state.editedAnchors.Reconcile(two.f.area.Text(), two.f.state.PageAnchors);
    EXPECT_EQ(two.f.state.PageAnchors->Keys(), (QList<QString> { QStringLiteral("notes"), QStringLiteral("notes1") }));
    two.history.EditRedo();
    two.f.state.editedAnchors.Reconcile(two.f.area.Text(), two.f.state.PageAnchors);
    EXPECT_EQ(two.f.state.PageAnchors->Count(), 4);
    EXPECT_EQ(two.f.state.PageAnchors->Value(QStringLiteral("notes11")).Text, QStringLiteral("M"));

    // Cut and pasted back into its page, an anchor keeps its name and its record's row id.
    AnchorRef record(QStringLiteral("notes"), QStringLiteral("N"));
    // A stored row id, which a newly made record would not have. Finding it after the paste shows
    // that the old record was used again.
    record.id = 7;
    one.f.state.PageAnchors = AnchorDict();
    one.f.state.PageAnchors->SetValue(record.Name, record);
    one.f.area.Select(0, int(notes.size()));
    // Cutting takes the anchor out of the text, so its name is free when it comes back, although
    // its record was entered before.
    const PageClipData cut = one.clipboard.Cut();
    one.f.area.Select(one.f.area.Length(), 0);
    ASSERT_TRUE(one.clipboard.Paste(PageClipData { cut.text, QString(), cut.link, QString() }));
    EXPECT_TRUE(one.f.area.Text().endsWith(notes));
    EXPECT_EQ(one.f.state.PageAnchors->Value(QStringLiteral("notes")).id, 7);
}

TEST_F(PageClipboardTest, ImagesGoToAnotherPageUnderTheirOwnIds)
{
    const ImageRef image = one.AddImage(QStringLiteral("a.png"), 5);
    one.f.SetText(QStringLiteral("x") + image.TextWinRef());
    // Starts behind the "x", so that the selection is exactly the image tag.
    one.f.area.Select(1, one.f.area.Length() - 1);
    const PageClipData data = one.clipboard.Copy();
    two.f.SetText(QString());
    ASSERT_TRUE(two.clipboard.Paste(data));
    EXPECT_EQ(two.f.area.Text(), image.TextWinRef());
    // Id 5 is free on the empty page, so neither the tag nor the record has to change.
    EXPECT_EQ(two.f.state.imageDict.Value(5).ImageName, QStringLiteral("a.png"));
}

// A pasted picture is the same picture: every field the page file stores comes with it, into its
// own page under a new id and into another page under its own.
TEST_F(PageClipboardTest, APastedPictureKeepsEveryStoredField)
{
    ImageRef image;
    image.ImageName = QStringLiteral("shot.png");
    image.id = 2;
    // The quotes, the semicolon and the "=" in the caption must not be mistaken for separators
    // when the record is written to a line and read back.
    image.Alt = QStringLiteral("The window; with \"quotes\"");
    image.Caption = QStringLiteral("Figure 1 = the window");
    image.Title = QStringLiteral("Title");
    image.CSSStyle = QStringLiteral("framed");
    image.Width = 320;
    image.Height = 200;
    image.AltIsTitle = true;
    image.Inline = true;
    image.InlineAlign = QStringLiteral("middle");
    image.inLanguageImageFolder = true;
    // Entered directly, because AddImage sets just the name and the id.
    one.f.state.imageDict.SetValue(image.id, image);
    one.f.SetText(QStringLiteral("See ") + image.TextWinRef());
    one.f.area.Select(4, one.f.area.Length() - 4);
    const PageClipData data = one.clipboard.Copy();

    two.f.SetText(QString());
    ASSERT_TRUE(two.clipboard.Paste(data));
    // Moves the caret behind the original tag. Pasting over the selection would replace that tag
    // instead of adding a second one.
    one.f.area.Select(one.f.area.Length(), 0);
    ASSERT_TRUE(one.clipboard.Paste(data));
    // The other page has no image 2 and keeps the id, while on its own page 2 is taken and the
    // copy becomes 3.
    for (const auto& [pasted, id] :
        { std::pair { two.f.state.imageDict.Value(2), 2 }, std::pair { one.f.state.imageDict.Value(3), 3 } }) {
        SCOPED_TRACE(id);
        EXPECT_EQ(pasted.id, id);
        EXPECT_EQ(pasted.ImageName, image.ImageName);
        EXPECT_EQ(pasted.Alt, image.Alt);
        EXPECT_EQ(pasted.Caption, image.Caption);
        EXPECT_EQ(pasted.Title, image.Title);
        EXPECT_EQ(pasted.CSSStyle, image.CSSStyle);
        EXPECT_EQ(pasted.Width, image.Width);
        EXPECT_EQ(pasted.Height, image.Height);
        EXPECT_EQ(pasted.AltIsTitle, image.AltIsTitle);
        EXPECT_EQ(pasted.Inline, image.Inline);
        EXPECT_EQ(pasted.InlineAlign, image.InlineAlign);
        EXPECT_EQ(pasted.isQTMovie, image.isQTMovie);
        EXPECT_EQ(pasted.inLanguageImageFolder, image.inLanguageImageFolder);
    }
}

TEST_F(PageClipboardTest, AnImageWhoseTagIsMissingKeepsThePagesRecord)
{
    two.AddImage(QStringLiteral("mine.png"), 1);
    ImageRef foreign;
    foreign.ImageName = QStringLiteral("theirs.png");
    foreign.id = 1;
    QList<QPair<QString, QString>> renames;
    // Called directly, to pass an image record whose tag does not occur in the text. Its id 1
    // clashes with the page's own image, but with no tag to renumber the record is dropped: no
    // rename is reported and the page's entry is not overwritten.
    EXPECT_FALSE(two.clipboard.ef_PasteTrap(QStringLiteral("no tag"), QString(), foreign.ToString(), renames));
    EXPECT_TRUE(renames.isEmpty());
    EXPECT_EQ(two.f.state.imageDict.Value(1).ImageName, QStringLiteral("mine.png"));
    EXPECT_EQ(two.f.state.imageDict.Count(), 1);
}

} // namespace
