// Times translation on a generated book (10,000 pages unless given, seed 1), offscreen:
// Auto-Generate Tags on the largest page in its editor; the book's translation file, once every
// page's text has been tagged; one language file (every section of that translation file
// translated) applied to the book's web build for localization. For both jobs it prints the
// longest wait between two progress reports. Exits 1 when a step fails. Not part of the test run.

#include "BenchHost.h"
#include "TestPrompts.h"

#include "export/BookBuild.h"
#include "export/MSLocaleTable.h"
#include "model/BookSettings.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "platform/FilesAndFolders.h"
#include "platform/HtmlEntities.h"
#include "translation/TranslationApplier.h"
#include "translation/TranslationFile.h"
#include "translation/TranslationTagParser.h"
#include "ui/DialogPrompts.h"
#include "windows/editor/TextWin.h"
#include "windows/project/winMain.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

int Fail(const char* what)
{
    std::fprintf(stderr, "quillory-translation-bench: %s\n", what);
    return 1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Records when each progress report came, to find the longest wait between two.
class TimedProgress final : public Progress {
public:
    TimedProgress() { pClock.start(); }
    void ShowProgress(const QString& step, qint64 done, qint64, const QString&) override
    {
        const qint64 now = pClock.nsecsElapsed();
        const QString report = step + u' ' + QString::number(done);
        if (pReports > 0 && now - pLast > pLongest) {
            pLongest = now - pLast;
            pLongestAfter = pLastReport;
        }
        pLast = now;
        pLastReport = report;
        ++pReports;
    }
    double LongestGapMs() const { return double(pLongest) / 1e6; }
    int Reports() const { return pReports; }
    // The report the longest gap came after: its step and count.
    QString LongestAfter() const { return pLongestAfter; }

private:
    QElapsedTimer pClock;
    qint64 pLast = 0;
    qint64 pLongest = 0;
    int pReports = 0;
    QString pLastReport;
    QString pLongestAfter;
};

// The page file of the node with its text tagged as Auto-Generate Tags would tag it. False when
// it could not be rewritten; a node without a page file is left alone.
bool TagPageFile(const ModelContext& model, const FolderRef* node)
{
    const auto doc = PageFiles::GetXMLDocForFolderRef(model, node);
    if (!doc)
        return true;
    pugi::xml_node root = doc->first_child();
    pugi::xml_node text = root.first_child();
    if (!root || !text || text.type() == pugi::node_element)
        return true;
    const PageRootInfo info = PageDocument::ReadRootInfo(root);
    const TranslationTagParser parser(PageDocument::PageText(root), info.BaseFontName(), info.fontSize);
    // The reader decoded every attribute; the page serialiser writes them as they are.
    const std::function<void(pugi::xml_node)> reencode = [&reencode](pugi::xml_node element) {
        for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
             attribute = attribute.next_attribute())
            attribute.set_value(Globals::AssureXMLText(QString::fromUtf8(attribute.value())).toUtf8().constData());
        for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                reencode(child);
        }
    };
    reencode(root);
    text.set_value(Globals::EncodeForHTML(parser.TaggedData()).toUtf8().constData());
    return PageDocument::Write(node->SourceFile(model), doc.get());
}

// The translation file with every section's text made "FR " + its text, as a translator's tool
// would return it: the language file of French.
bool WriteLanguageFile(const QString& translationFile, const QString& languageFile)
{
    pugi::xml_document doc;
    if (!doc.load_file(translationFile.toStdString().c_str()))
        return false;
    for (pugi::xml_node page : doc.child("root").child("data").children("page")) {
        const std::string kind = page.attribute("page").value();
        for (pugi::xml_node section : page.children("section")) {
            pugi::xml_node text = section.first_child();
            const std::string original = text.value();
            // Contents, navigation texts and captions name their original in a second child.
            const std::string name = section.attribute("section").value();
            if (kind == "toc" || kind == "Miscellaneous" || name.find("_caption") != std::string::npos)
                section.append_child("original").append_child(pugi::node_cdata).set_value(original.c_str());
            text.set_value(("FR " + original).c_str());
        }
    }
    return doc.save_file(languageFile.toStdString().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir folder;
    const int pages = BenchPages(argc, argv);
    BookReport report;
    if (const char* failed = PrepareBenchBook(folder, pages, report))
        return Fail(failed);

    BenchHost host;
    DialogPrompts prompts;
    winMain window(host, prompts);
    window.HandleOpenFile(report.settingsFile, false);
    if (!window.HasBook())
        return Fail("the book did not open");
    window.ExpandAll(true);
    ModelContext& model = window.Context();
    BookSettings& book = *window.CurrentBook();
    book.baselanguage = QStringLiteral("English");
    book.exportForLocalization = true;

    // The largest page file of the book.
    QFileInfo largest;
    QDirIterator files(report.sourceFolder, { QStringLiteral("*.xml") }, QDir::Files);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        if (file.size() > largest.size() && file.completeBaseName().toInt() > 0)
            largest = file;
    }
    const FolderRefPtr node = window.GetRefFromID(largest.completeBaseName().toInt());
    if (!node)
        return Fail("the largest page is not in the tree");

    // Auto-Generate Tags on the largest page, in its editor.
    BookGenerator::CollectingPrompts editorPrompts;
    PageClips clips;
    TextWinHosts services;
    services.model = &model;
    services.prompts = &editorPrompts;
    services.clips = &clips;
    std::vector<double> tagging;
    qint32 pairs = 0;
    int length = 0;
    for (int round = 0; round < 5; ++round) {
        auto* editor = new TextWin(node, window.CurrentBook(), services);
        editor->init();
        editor->show();
        QApplication::processEvents();
        if (editor->EditorWidget() == nullptr || !editorPrompts.messages.isEmpty())
            return Fail("the largest page did not open");
        EditorTranslationTags& tags = editor->Core().translation;
        length = editor->Core().context.area.Length();
        QElapsedTimer clock;
        clock.start();
        tags.ApplyAutoTranslationTags(false);
        tagging.push_back(double(clock.nsecsElapsed()) / 1e6);
        pairs = tags.LastTranslationID;
        editor->IsDirty(false);
        editor->close();
        QApplication::processEvents();
    }
    if (pairs == 0)
        return Fail("Auto-Generate Tags made no pair");

    // Every page tagged, as a writer would before writing the translation file.
    QElapsedTimer clock;
    clock.start();
    QList<FolderRefPtr> nodes;
    model.BookRef->HierarchyRefs(nodes);
    for (const FolderRefPtr& each : nodes) {
        if (!TagPageFile(model, each.get()))
            return Fail("a page could not be tagged");
    }
    const double tagAll = double(clock.nsecsElapsed()) / 1e9;

    // The translation file.
    TestPrompts jobPrompts;
    jobPrompts.saveFileAnswer = QDir(folder.path()).filePath(QStringLiteral("Bench Translation.zotf"));
    TimedProgress fileProgress;
    TranslationFileParams fileParams;
    fileParams.model = &model;
    fileParams.prompts = &jobPrompts;
    fileParams.progress = &fileProgress;
    clock.restart();
    const QString written = TranslationFile::SaveTranslationFile(fileParams);
    const double fileSeconds = double(clock.nsecsElapsed()) / 1e9;
    if (written.isEmpty())
        return Fail("the translation file was not written");

    // The web build for localization, then French applied to it.
    TestProgress buildProgress;
    BuildBookParams build;
    build.book = &book;
    build.model = &model;
    build.prompts = &jobPrompts;
    build.progress = &buildProgress;
    build.quiet = true;
    clock.restart();
    if (!BookBuild::BuildBook(build).Succeeded())
        return Fail("the book was not built");
    const double buildSeconds = double(clock.nsecsElapsed()) / 1e9;

    const QString languages = QDir(folder.path()).filePath(QStringLiteral("languages"));
    if (!QDir().mkpath(languages)
        || !WriteLanguageFile(written, QDir(languages).filePath(QStringLiteral("French.zolf"))))
        return Fail("the language file was not written");
    TimedProgress applyProgress;
    ApplyTranslationsParams apply;
    apply.book = &book;
    apply.folder = languages;
    apply.locales = MSLocaleTable::Load(Globals::ResourcesFolder());
    apply.prompts = &jobPrompts;
    apply.progress = &applyProgress;
    // A failed run's report is counted, not shown.
    QStringList problems;
    apply.showReport = [&problems](const QStringList& lines, const QString&) { problems = lines; };
    clock.restart();
    const ApplyTranslationsResult applied = TranslationApplier::ApplyTranslations(apply);
    const double applySeconds = double(clock.nsecsElapsed()) / 1e9;
    if (!applied.completed)
        return Fail("the language file was not applied");

    std::printf("book: %d pages, %lld nodes\n", pages, static_cast<long long>(nodes.size()));
    std::printf("largest page: id %d, %lld bytes, %d characters\n", int(node->id),
        static_cast<long long>(largest.size()), length);
    std::printf("Auto-Generate Tags, largest page: %.1f ms (median of %zu), %d pairs\n", Median(tagging),
        tagging.size(), int(pairs));
    std::printf("every page tagged (set-up, headless): %.1f s\n", tagAll);
    std::printf("translation file: %.2f s, %lld KB, %d progress reports, longest gap %.1f ms\n", fileSeconds,
        static_cast<long long>(QFileInfo(written).size() / 1024), fileProgress.Reports(), fileProgress.LongestGapMs());
    std::printf("web build for localization: %.1f s\n", buildSeconds);
    std::printf("French applied: %.2f s, %d progress reports, longest gap %.1f ms (after \"%s\"), %lld problems\n",
        applySeconds, applyProgress.Reports(), applyProgress.LongestGapMs(),
        applyProgress.LongestAfter().toUtf8().constData(), static_cast<long long>(applied.errors.size()));
    for (qsizetype i = 0; i < std::min<qsizetype>(applied.errors.size(), 5); ++i)
        std::printf("  %s\n", applied.errors.at(i).toUtf8().constData());
    return 0;
}
