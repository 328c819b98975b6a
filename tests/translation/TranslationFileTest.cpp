// The translation file of a small book: its sections, its contents and navigation pages, and
// what stops it.

#include "BuildFixture.h"

#include "translation/TranslationFile.h"

#include <pugixml.hpp>

namespace {

using BuildTesting::S;

class TranslationFileTest : public BuildTesting::BuildBook {
public:
    void SetUp() override
    {
        BuildTesting::BuildBook::SetUp();
        MetaDataInfo meta;
        meta.Description = S("All about it");
        meta.Keywords = S("alpha  beta");
        PageFileContent content = FixtureBook::PageContent(100004, QString(),
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}\\uc0 "
              "\\ql\\f0\\cf0\\fs24 [[str-3]]About [[placeholder]]Product[[/placeholder]] "
              "[[anchor name=\"a\"]]here[[/anchor]][[/str-3]] this [[str-4]]caf\\u233  & ]]> "
              "[[IMAGELINK]]x[[/IMAGELINK]]guide[[/str-4]]. [[str-5]]old[[/str-5]] [[str-5]]new[[/str-5]]}"));
        content.metaData = &meta;
        auto doc = PageDocument::Build(content);
        ASSERT_TRUE(doc);
        ASSERT_TRUE(PageDocument::Write(PageFile(100004), doc.get()));
        // The editor writes an alignment word first; the page text starts there.
        ImageDict pictures;
        ImageRef picture;
        picture.id = 5;
        picture.ImageName = S("pic.png");
        picture.Alt = S("A picture");
        picture.Caption = S("The caption");
        pictures.SetValue(picture.id, picture);
        WritePage(100001,
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}"
              "\\uc0 \\ql\\f0\\cf0\\fs24 Read on.\\par [[IMAGELINK]]src=pic.png; id=\"5\"[[/IMAGELINK]]}"),
            true, &pictures);
        // A page written elsewhere, with no alignment word before its text.
        WritePage(100003,
            S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}"
              "\\uc0 \\f0\\cf0\\fs24 [[str-1]]Unaligned[[/str-1]] text}"),
            true);
        params.model = &model;
        params.prompts = &ui;
        params.progress = &progress;
        params.placeholders = [this](const QString& name) -> std::optional<RTFHelpers::PlaceholderText> {
            const auto entry = placeholders.Value(name);
            if (!entry)
                return std::nullopt;
            return RTFHelpers::PlaceholderText { entry->FullText() };
        };
        file = dir.filePath(S("My Guide Translation.zotf"));
        ui.saveFileAnswer = file;
    }

    // The sections of the page element, by name.
    QMap<QString, QString> Sections(const pugi::xml_document& doc, const char* page)
    {
        QMap<QString, QString> sections;
        const pugi::xml_node element = doc.child("root").child("data").find_child_by_attribute("page", "page", page);
        for (pugi::xml_node section : element.children("section")) {
            // A text holding "]]>" comes in two CDATA sections.
            QString text;
            for (pugi::xml_node part : section.children())
                text += QString::fromUtf8(part.value());
            sections.insert(QString::fromUtf8(section.attribute("section").value()), text);
        }
        return sections;
    }

    TranslationFileParams params;
    QString file;
};

TEST_F(TranslationFileTest, WritesEveryTranslatableText)
{
    EXPECT_EQ(TranslationFile::SaveTranslationFile(params), file);
    EXPECT_EQ(ui.saveDialogs, QStringList { S("Save translation file to...|My Guide Translation.zotf") });
    // The dialog starts beside the book's settings file and offers translation files.
    ASSERT_EQ(ui.saveRequests.size(), 1);
    EXPECT_EQ(ui.saveRequests.front().title, S("Save Translation File"));
    EXPECT_EQ(ui.saveRequests.front().folder, QFileInfo(book->File()).absolutePath());
    EXPECT_EQ(ui.saveRequests.front().filter, S("Quillory 5 Translation (*.zotf)"));
    EXPECT_EQ(ui.alerts, QStringList { TranslationFile::kComplete });
    QString messages;
    EXPECT_TRUE(BuildTesting::XMLLintAccepts(file, true, &messages)) << messages.toStdString();

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.toStdString().c_str()));
    const pugi::xml_node top = doc.child("root");
    EXPECT_STREQ(top.attribute("title").value(), "My Guide");
    EXPECT_STREQ(top.attribute("sourcelanguage").value(), "English");
    EXPECT_STREQ(top.attribute("target").value(), "Web Browser");

    const QMap<QString, QString> page = Sections(doc, "100004");
    EXPECT_EQ(page.value(S("3")), S("About Quillory Test here"));
    EXPECT_EQ(page.value(S("4")), S("caf\u00e9 & ]]> guide"));
    EXPECT_EQ(page.value(S("5")), S("new"));
    EXPECT_EQ(page.value(S("ZOVPageDescription")), S("All about it"));
    EXPECT_EQ(page.value(S("ZOVPageKeyWords.1")), S("alpha"));
    EXPECT_EQ(page.value(S("ZOVPageKeyWords.2")), QString());
    EXPECT_EQ(page.value(S("ZOVPageKeyWords.3")), S("beta"));
    const QString fullText = QString::fromUtf8(doc.child("root")
                                                   .child("data")
                                                   .find_child_by_attribute("page", "page", "100004")
                                                   .child("fulltext")
                                                   .child_value());
    EXPECT_TRUE(fullText.startsWith(S("[[str-3]]About Quillory Test here[[/str-3]] this"))) << fullText.toStdString();

    EXPECT_EQ(Sections(doc, "100003").value(S("1")), S("Unaligned"));

    const QMap<QString, QString> pictures = Sections(doc, "100001");
    EXPECT_EQ(pictures.value(S("img_5_caption")), S("The caption"));
    EXPECT_EQ(pictures.value(S("img_5_alt")), S("A picture"));
    EXPECT_FALSE(pictures.contains(S("img_5_title")));
    // Pages with nothing to translate give no page element; the index page gives no contents entry.
    EXPECT_FALSE(doc.child("root").child("data").find_child_by_attribute("page", "page", "100000"));

    const QMap<QString, QString> toc = Sections(doc, "toc");
    EXPECT_EQ(toc.keys(), (QStringList { S("100000"), S("100001"), S("100002"), S("100003"), S("100004") }));
    EXPECT_EQ(toc.value(S("100002")), S("Details & More"));
    const QMap<QString, QString> misc = Sections(doc, "Miscellaneous");
    EXPECT_EQ(misc.value(S("ContentsLink")), S("Contents"));
    EXPECT_EQ(misc.value(S("NextPage")), S("Next"));
    EXPECT_FALSE(misc.contains(S("NavHome")));
    // The titles of the home page and of the contents page, which no page name gives.
    EXPECT_EQ(Sections(doc, "1"), (QMap<QString, QString> { { S("ZOVPageTitle"), S("Home") } }));
    EXPECT_EQ(misc.value(S("ContentsPageTitle")), S("Contents"));

    // The appliers find contents entries, navigation texts and captions by their original, the
    // element after the text; tagged runs and meta data are found by name and carry none.
    const auto original = [&doc](const char* pageName, const char* section) -> std::optional<QString> {
        const pugi::xml_node element = doc.child("root")
                                           .child("data")
                                           .find_child_by_attribute("page", "page", pageName)
                                           .find_child_by_attribute("section", "section", section);
        const pugi::xml_node second = element.first_child().next_sibling();
        if (!second)
            return std::nullopt;
        EXPECT_EQ(second.type(), pugi::node_element);
        return QString::fromUtf8(second.first_child().value());
    };
    EXPECT_EQ(original("toc", "100002"), S("Details & More"));
    EXPECT_EQ(original("Miscellaneous", "NextPage"), S("Next"));
    EXPECT_EQ(original("Miscellaneous", "ContentsPageTitle"), S("Contents"));
    EXPECT_EQ(original("1", "ZOVPageTitle"), std::nullopt);
    EXPECT_EQ(original("100001", "img_5_caption"), S("The caption"));
    EXPECT_EQ(original("100001", "img_5_alt"), std::nullopt);
    EXPECT_EQ(original("100004", "3"), std::nullopt);
    EXPECT_EQ(original("100004", "ZOVPageDescription"), std::nullopt);
}

// Control characters that the page's RTF spells as "\u7?" never reach the file raw, so a
// translator's tool can read it; and a page whose file holds bytes XML forbids is read without
// them and left as it was, and the writer is told which page it is.
TEST_F(TranslationFileTest, TheFileIsXMLWhateverThePagesHold)
{
    WritePage(100003,
        S("{\\rtf1\\ansi\\ansicpg256{\\fonttbl{\\f0\\fnil Helvetica;}}{\\colortbl\\red0\\green0\\blue0;}"
          "\\uc0 \\f0\\cf0\\fs24 [[str-1]]bell\\u7?ring\\u27?esc\\u1?end[[/str-1]] text}"),
        true);
    QByteArray damaged = TestSupport::ReadFile(PageFile(100001));
    damaged.replace("Read on.", "Read\x01 on.");
    ASSERT_TRUE(TestSupport::WriteFile(PageFile(100001), damaged));

    EXPECT_EQ(TranslationFile::SaveTranslationFile(params), file);
    QString messages;
    EXPECT_TRUE(BuildTesting::XMLLintAccepts(file, true, &messages)) << messages.toStdString();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.toStdString().c_str()));
    // With "\uc0" the "?" after each is text of its own.
    EXPECT_EQ(Sections(doc, "100003").value(S("1")), S("bell?ring?esc?end"));

    EXPECT_EQ(ui.alerts, QStringList { TranslationFile::kComplete });
    ASSERT_EQ(modelPrompts.alerts.size(), 1) << modelPrompts.alerts.join(u'\n').toStdString();
    const QString told = modelPrompts.alerts[0];
    EXPECT_TRUE(told.contains(S("(100001) holds bytes that XML forbids"))) << told.toStdString();
    EXPECT_EQ(TestSupport::ReadFile(PageFile(100001)), damaged);
    EXPECT_FALSE(QFileInfo::exists(PageFile(100001) + S(".orig")));
}

TEST_F(TranslationFileTest, CHMContentsAreEncoded)
{
    book->Target(S("CHM (Windows HTML Viewer)"));
    ASSERT_EQ(TranslationFile::SaveTranslationFile(params), file);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.toStdString().c_str()));
    EXPECT_EQ(Sections(doc, "toc").value(S("100002")), S("Details &amp; More"));
    // An HTML Help book's home page bears the book's title, and it has no contents page of
    // its own to give a title.
    EXPECT_EQ(Sections(doc, "1").value(S("ZOVPageTitle")), S("My Guide"));
    EXPECT_FALSE(Sections(doc, "Miscellaneous").contains(S("ContentsPageTitle")));
    EXPECT_STREQ(doc.child("root").attribute("sourcelanguage").value(), "English");
}

TEST_F(TranslationFileTest, StopsAndFailuresAreTold)
{
    // An existing file stays as it was when the new one cannot be finished.
    ASSERT_TRUE(TestSupport::WriteFile(file, "old"));
    book->baselanguage.clear();
    EXPECT_TRUE(TranslationFile::SaveTranslationFile(params).isEmpty());
    EXPECT_EQ(ui.alerts, QStringList { TranslationFile::kNoBaseLanguage });
    EXPECT_TRUE(ui.saveDialogs.isEmpty());

    book->baselanguage = S("English");
    ui.alerts.clear();
    ui.saveFileAnswer.clear();
    EXPECT_TRUE(TranslationFile::SaveTranslationFile(params).isEmpty());
    EXPECT_TRUE(ui.alerts.isEmpty());
    EXPECT_EQ(TestSupport::ReadFile(file), QByteArray("old"));

    ui.saveFileAnswer = dir.filePath(S("missing/folder/x.zotf"));
    EXPECT_TRUE(TranslationFile::SaveTranslationFile(params).isEmpty());
    EXPECT_EQ(ui.alerts, QStringList { TranslationFile::kCannotWrite });

    model.CurrentBook.reset();
    ui.alerts.clear();
    EXPECT_TRUE(TranslationFile::SaveTranslationFile(params).isEmpty());
    EXPECT_EQ(ui.beeps, 1);
}

} // namespace
