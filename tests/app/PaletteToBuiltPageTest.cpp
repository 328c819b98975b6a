// From the library palette to the built page, in the running application: a quick style, a
// placeholder, a glossary entry, an HTML snippet and a CSS span applied from the palette, an
// anchor, a link to it and an image, one page saved three times, then built for the web and for
// CHM. Every class of the built page has its rule, every local link and picture resolves, and the
// page's rows match its anchor and its link.

#include "TextWinFixture.h"

#include "../ui/DialogTestSupport.h"
#include "TestSupport.h"
#include "export/BookBuild.h"
#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "platform/Database.h"
#include "ui/MenuCommands.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "windows/editor/LinkRuns.h"
#include "windows/editor/TextWinEditField.h"
#include "windows/images/ImagewinSettings.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/links/AnchorListWin.h"

#include <QApplication>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

const qint32 kPage = 100003;

// Picks the item of that text in the next popup menu, with the keyboard.
void ChooseInNextMenu(const QString& text)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        poll->stop();
        poll->deleteLater();
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
        menu->close();
    });
    poll->start();
}

// The built file of the page: the first file of that name under the folder.
QString BuiltPage(const QString& folder, qint32 id)
{
    QDirIterator files(folder, { QStringLiteral("%1.html").arg(id), QStringLiteral("%1.htm").arg(id) }, QDir::Files,
        QDirIterator::Subdirectories);
    return files.hasNext() ? files.next() : QString();
}

QString Read(const QString& file) { return QString::fromUtf8(TestSupport::ReadFile(file)); }

QStringList Captures(const QString& text, const QString& pattern)
{
    QStringList found;
    QRegularExpressionMatchIterator matches = QRegularExpression(pattern).globalMatch(text);
    while (matches.hasNext())
        found.append(matches.next().captured(1));
    return found;
}

// Every class the page uses has a rule in a style sheet the page links; every local link and
// picture names a file that is there, and an anchor that the file holds.
void CheckBuiltPage(const QString& file)
{
    ASSERT_FALSE(file.isEmpty());
    const QString page = Read(file);
    const QDir here = QFileInfo(file).dir();
    QString sheets;
    for (const QString& href : Captures(page, QStringLiteral("<link[^>]*href=\"([^\"]+\\.css)\"")))
        sheets += Read(here.filePath(QUrl::fromPercentEncoding(href.toUtf8())));
    ASSERT_FALSE(sheets.isEmpty()) << file.toStdString();
    QSet<QString> classes;
    for (const QString& names : Captures(page, QStringLiteral("class=\"([^\"]*)\"")))
        for (const QString& name : names.split(u' ', Qt::SkipEmptyParts))
            classes.insert(name);
    EXPECT_FALSE(classes.isEmpty());
    for (const QString& name : std::as_const(classes)) {
        const QRegularExpression rule(
            QStringLiteral("\\.") + QRegularExpression::escape(name) + QStringLiteral("(?![-\\w])"));
        EXPECT_TRUE(rule.match(sheets).hasMatch())
            << "no rule for class " << name.toStdString() << " in " << file.toStdString();
    }
    QStringList targets = Captures(page, QStringLiteral("href=\"([^\"]+)\""));
    targets += Captures(page, QStringLiteral("src=\"([^\"]+)\""));
    for (const QString& target : std::as_const(targets)) {
        if (target.contains(u':'))
            continue;
        const QString path = QUrl::fromPercentEncoding(target.section(u'#', 0, 0).toUtf8());
        const QString fragment = target.section(u'#', 1);
        const QString pointed = path.isEmpty() ? file : here.filePath(path);
        EXPECT_TRUE(QFileInfo(pointed).isFile()) << target.toStdString() << " from " << file.toStdString();
        if (!fragment.isEmpty()) {
            const QString holder = Read(pointed);
            EXPECT_TRUE(holder.contains(QStringLiteral("id=\"") + fragment + u'"')
                || holder.contains(QStringLiteral("name=\"") + fragment + u'"'))
                << "no anchor " << target.toStdString();
        }
    }
}

class PaletteToBuiltPageTest : public TextWinFixture {
protected:
    Database& DB() { return *Main().Context().CurrentBook->DB(); }
    int Rows(const QString& table)
    {
        auto rs
            = DB().SQLSelect(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PageID = ?"), { kPage });
        int count = 0;
        for (; rs && !rs->AtEnd(); rs->MoveNext())
            ++count;
        return count;
    }
    EditorTextArea& Area() { return editor->Core().context.area; }
    // The library's CSS definition "tip", and the page open with "Setup" at its end linked to
    // page 100002 by a drop on the link strip.
    void OpenWithALinkAndATip()
    {
        const std::shared_ptr<LibraryStore> library = app->WritableLibrary();
        auto tip = std::make_shared<UserDefCSS>(QStringLiteral("tip"));
        tip->AddAttributeValue(QStringLiteral("color"), QStringLiteral("green"));
        library->CSSDict.SetValue(QStringLiteral("tip"), tip);
        editor = OpenFromTree(kPage);
        ASSERT_NE(editor, nullptr);
        editor->ef()->setFocus();
        TypeAndSelect(QStringLiteral("Read Setup first."), QStringLiteral("Setup"));
        Q_EMIT editor->linkCont()->Dropped(QStringLiteral("100002: Setup"), false);
    }
    // Types the sentence at the end of the page and selects the words of it.
    void TypeAndSelect(const QString& sentence, const QString& words)
    {
        TypeAtEnd(sentence);
        Area().Select(int(Area().Text().lastIndexOf(words)), int(words.size()));
        editor->Core().tracking.TrackSelection();
    }
    // Types plain words at the end, where the caret stays.
    void TypeAtEnd(const QString& words)
    {
        editor->ef()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor->ef(), QStringLiteral(" ") + words);
        editor->Core().tracking.TrackSelection();
    }
    // Chooses the palette's kind and row, then presses Apply as the keyboard does.
    void Apply(int kind, const QString& key)
    {
        LibraryPaletteWin& palette = *app->ToolsPalette;
        QTest::mouseClick(palette.KindButton(kind), Qt::LeftButton);
        const int row = int(palette.Core().Keys().indexOf(key));
        ASSERT_GE(row, 0) << key.toStdString();
        palette.lb()->setCurrentIndex(palette.lb()->model()->index(row, 0));
        ASSERT_TRUE(QTest::qWaitFor([&palette] { return palette.ApplyBtn()->isEnabled(); }));
        palette.ApplyBtn()->click();
    }
    ExportToHTMLResult Build(const QString& target, const QString& folder)
    {
        BookSettings& settings = *Main().Context().CurrentBook;
        settings.Target(target);
        EXPECT_TRUE(QDir().mkpath(folder));
        TestProgress progress;
        BuildBookParams params;
        params.book = &settings;
        params.model = &Main().Context();
        params.prompts = &appPrompts;
        params.progress = &progress;
        params.library = app->Library().get();
        params.destination = folder;
        params.quiet = true;
        return BookBuild::BuildBook(params);
    }

    TextWin* editor = nullptr;
};

TEST_F(PaletteToBuiltPageTest, EveryKindOfItemReachesTheBuiltPageWhole)
{
    const std::shared_ptr<LibraryStore> library = app->WritableLibrary();
    auto warm = std::make_shared<StyleDef>(QStringLiteral("Serif"), 14);
    warm->StyleName = QStringLiteral("Warm");
    warm->Bold = true;
    library->SetQuickStyle(warm->StyleName, warm);
    library->PlaceholderDict.SetValue(
        QStringLiteral("Product"), std::make_shared<GlossaryEntry>(QStringLiteral("Product"), QStringLiteral("Q")));
    library->GlossaryDict.SetValue(
        QStringLiteral("qy"), std::make_shared<GlossaryEntry>(QStringLiteral("qy"), QStringLiteral("Quillory")));
    library->HTMLEntriesDict.SetValue(QStringLiteral("handmade"),
        std::make_shared<GlossaryEntry>(QStringLiteral("handmade"), QStringLiteral("<b>Made by hand</b>")));
    auto note = std::make_shared<UserDefCSS>(QStringLiteral("remark"));
    note->AddAttributeValue(QStringLiteral("color"), QStringLiteral("red"));
    library->CSSDict.SetValue(QStringLiteral("remark"), note);

    editor = OpenFromTree(kPage);
    ASSERT_NE(editor, nullptr);
    editor->ef()->setFocus();
    QTest::keyClicks(editor->ef(), QStringLiteral("Start."));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ASSERT_NE(app->ToolsPalette, nullptr);

    // The palette: a quick style over words, a placeholder, a glossary entry, a snippet, a span.
    TypeAndSelect(QStringLiteral("warm words"), QStringLiteral("warm words"));
    ASSERT_NO_FATAL_FAILURE(Apply(0, QStringLiteral("Warm")));
    TypeAtEnd(QStringLiteral("Made with "));
    ASSERT_NO_FATAL_FAILURE(Apply(2, QStringLiteral("Product")));
    TypeAtEnd(QStringLiteral("by "));
    ASSERT_NO_FATAL_FAILURE(Apply(1, QStringLiteral("qy")));
    TypeAtEnd(QStringLiteral("and "));
    ChooseInNextMenu(QStringLiteral("Insert snippet with ZOVHTML tags"));
    ASSERT_NO_FATAL_FAILURE(Apply(4, QStringLiteral("handmade")));
    TypeAndSelect(QStringLiteral("noted words"), QStringLiteral("noted words"));
    ChooseInNextMenu(QStringLiteral("Wrap in span with ZOVHTML tags"));
    ASSERT_NO_FATAL_FAILURE(Apply(3, QStringLiteral("remark")));
    const QString text = Area().Text();
    for (const char* part : { "[[style=\"Warm\"]]warm words[[/style]]", "[[placeholder]]Product[[/placeholder]]",
             "by Quillory", "<b>Made by hand</b>", "class=\"remark\"" })
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part << " in " << text.toStdString();

    // An anchor, and a link to it dropped from the anchors palette.
    TypeAndSelect(QStringLiteral("Steps follow."), QStringLiteral("Steps follow."));
    appPrompts.queuedTexts = { QStringLiteral("steps") };
    editor->Core().anchors.AddAnchor();
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowAnchorsWindow, -1));
    AnchorListWin* anchors = app->AnchorsWindow();
    ASSERT_NE(anchors, nullptr);
    std::optional<QString> payload;
    for (int row = 0; row < anchors->Rows().ListCount() && !payload; ++row) {
        if (anchors->Rows().Cell(row, 0) == QStringLiteral("steps"))
            payload = anchors->DragText(row);
    }
    ASSERT_TRUE(payload.has_value());
    TypeAndSelect(QStringLiteral("See the steps again."), QStringLiteral("See the steps"));
    Q_EMIT editor->linkCont()->Dropped(*payload, false);
    ASSERT_NE(editor->Core().state.PageLinks->Find(QStringLiteral("See the steps")), nullptr);

    // A picture through the image dialog, as the editor runs it.
    const QString picture = QDir(dir.path()).filePath(QStringLiteral("tower.png"));
    QImage pixels(30, 20, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    ASSERT_TRUE(pixels.save(picture, "PNG"));
    TypeAtEnd(QStringLiteral("A picture:"));
    DialogTestSupport::WhenShown<ImagewinSettings>([&picture](ImagewinSettings* dialog) {
        dialog->HandleImageFileSelection(picture);
        dialog->ef(1)->setText(QStringLiteral("Tower"));
        QTest::mouseClick(dialog->btns()->OKBtn(), Qt::LeftButton);
    });
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditInsertimage, -1));
    ASSERT_TRUE(Area().Text().contains(QStringLiteral("[[IMAGELINK]]")));

    // Three saves, a change before each: one row for the anchor, one for the link.
    for (int save = 1; save <= 3; ++save) {
        TypeAtEnd(QStringLiteral("More."));
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        EXPECT_FALSE(editor->IsDirty());
        EXPECT_EQ(Rows(QStringLiteral("AnchorsTable")), 1) << "save " << save;
        EXPECT_EQ(Rows(QStringLiteral("LinksTable")), 1) << "save " << save;
    }

    for (const QString& target : { kWebTarget, kCHMTarget }) {
        SCOPED_TRACE(target.toStdString());
        const QString folder = QDir(dir.path()).filePath(target.left(3));
        const ExportToHTMLResult result = Build(target, folder);
        ASSERT_EQ(result.status, ExportToHTMLResult::Status::Built) << result.reason.toStdString();
        EXPECT_TRUE(result.failures.isEmpty()) << result.failures.join(u'|').toStdString();
        const QString page = BuiltPage(folder, kPage);
        ASSERT_NO_FATAL_FAILURE(CheckBuiltPage(page));
        const QString built = Read(page).simplified();
        for (const char* part : { "by Quillory", "<b>Made by hand</b>", "class=\"remark\"", "title=\"Tower\"" })
            EXPECT_TRUE(built.contains(QString::fromLatin1(part))) << part;
        EXPECT_TRUE(built.contains(QStringLiteral("#steps\""))) << "the link to the anchor";
    }
}

// Wrapping a paragraph in a CSS definition keeps what it holds: the page link keeps its look in
// the editor, its row through a save and its link in the built page; the bold word stays bold.
// Undo gives the text back as it was, link and all.
TEST_F(PaletteToBuiltPageTest, WrappingInAnElementKeepsTheLinksAndLooksInside)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithALinkAndATip());
    ASSERT_NE(editor->Core().state.PageLinks->Find(QStringLiteral("Setup")), nullptr);
    TypeAndSelect(QStringLiteral("Bold words end it."), QStringLiteral("Bold words"));
    Area().SetSelBold(true);
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    ASSERT_EQ(Rows(QStringLiteral("LinksTable")), 1);
    const QString textBefore = Area().Text();
    const QString rtfBefore = Area().RTFData();

    const QString paragraph = QStringLiteral("Read Setup first. Bold words end it.");
    const int start = int(Area().Text().lastIndexOf(paragraph));
    ASSERT_GE(start, 0);
    Area().Select(start, int(paragraph.size()));
    editor->Core().tracking.TrackSelection();
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    ChooseInNextMenu(QStringLiteral("Wrap in div"));
    ASSERT_NO_FATAL_FAILURE(Apply(3, QStringLiteral("tip")));
    EXPECT_TRUE(Area().Text().contains(QStringLiteral("<div class=\"tip\">") + paragraph + QStringLiteral("</div>")))
        << Area().Text().toStdString();
    const auto lookAt = [this](const QString& words) {
        Area().Select(int(Area().Text().lastIndexOf(words)), 1);
        return Area().SelStyle();
    };
    EXPECT_EQ(lookAt(QStringLiteral("Setup")).color, LinkRuns::kLinkColor);
    EXPECT_TRUE(lookAt(QStringLiteral("Setup")).underline);
    EXPECT_TRUE(lookAt(QStringLiteral("Bold words")).bold);
    EXPECT_FALSE(lookAt(QStringLiteral("<div")).bold);
    EXPECT_TRUE(editor->IsDirty());
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    EXPECT_EQ(Rows(QStringLiteral("LinksTable")), 1);

    const QString folder = QDir(dir.path()).filePath(QStringLiteral("wrapped"));
    ASSERT_EQ(Build(kWebTarget, folder).status, ExportToHTMLResult::Status::Built);
    const QString built = Read(BuiltPage(folder, kPage)).simplified();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("<div class=\"tip\">Read <a href=\"100002.html\"[^>]*>Setup</a>"))
                    .match(built)
                    .hasMatch())
        << built.toStdString();

    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditUndo, -1));
    EXPECT_EQ(Area().Text(), textBefore);
    EXPECT_EQ(Area().RTFData(), rtfBefore);
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    EXPECT_EQ(Rows(QStringLiteral("LinksTable")), 1);
}

// A selection that ends or begins inside a link takes the link whole: a tag inside the link's
// text would cut its run in two, its row would go at the save and the build would write no link.
TEST_F(PaletteToBuiltPageTest, WrappingASelectionThatCutsALinkTakesTheLinkWhole)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithALinkAndATip());
    ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
    ASSERT_EQ(Rows(QStringLiteral("LinksTable")), 1);
    const QString textBefore = Area().Text();

    const struct {
        const char* selected; // the selection, cutting the link "Setup"
        const char* wrapped; // the text the element holds after the wrap
    } cases[] = {
        { "Read Set", "Read Setup" },
        { "up first.", "Setup first." },
        { "et", "Setup" },
    };
    ASSERT_TRUE(app->RouteCommand(nullptr, MenuCommands::kWindowShowTools, -1));
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selected);
        const QString selected = QString::fromUtf8(c.selected);
        const int start = int(Area().Text().lastIndexOf(QStringLiteral("Read Setup first."))
            + QStringLiteral("Read Setup first.").indexOf(selected));
        Area().Select(start, int(selected.size()));
        editor->Core().tracking.TrackSelection();
        ChooseInNextMenu(QStringLiteral("Wrap in span"));
        ASSERT_NO_FATAL_FAILURE(Apply(3, QStringLiteral("tip")));
        const QString element
            = QStringLiteral("<span class=\"tip\">") + QString::fromUtf8(c.wrapped) + QStringLiteral("</span>");
        EXPECT_TRUE(Area().Text().contains(element)) << Area().Text().toStdString();
        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kFileSave, -1));
        EXPECT_EQ(Rows(QStringLiteral("LinksTable")), 1);

        const QString folder = QDir(dir.path()).filePath(QStringLiteral("cut-") + QString::number(++n));
        ASSERT_EQ(Build(kWebTarget, folder).status, ExportToHTMLResult::Status::Built);
        const QString built = Read(BuiltPage(folder, kPage)).simplified();
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("<a href=\"100002.html\"[^>]*>Setup</a>")).match(built).hasMatch())
            << built.toStdString();

        ASSERT_TRUE(app->RouteCommand(editor, MenuCommands::kEditUndo, -1));
        ASSERT_EQ(Area().Text(), textBefore);
    }
}

} // namespace
