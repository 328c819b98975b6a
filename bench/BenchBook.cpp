/*
 * Builds the sample book in one pass of the constructor: generate it on disk, read its settings
 * into the model, load the page tree and placeholders, then point the conversion context at the
 * results. The steps run in that order because each reads what earlier ones produced, and a failed
 * check ends the process through Die, so a constructed object has its book and both sample pages.
 * Shared hands out a single instance.
 */
#include "BenchBook.h"

#include "BookGenerator.h"

#include "export/BookBuild.h"
#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/PageStore.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Die(const QString& message)
{
    std::fprintf(stderr, "quillory-bench: %s\n", qPrintable(message));
    std::exit(1);
}

} // namespace

BenchBook::BenchBook(int pages)
{
    if (!folder.isValid() || !preferences.isValid())
        Die(QStringLiteral("no temporary folder"));
    // Our own preference store: the user's stays untouched and every run starts from defaults.
    Preferences::Load(QDir(preferences.path()).filePath(Preferences::FileName()));

    BookOptions options;
    options.folder = QDir(folder.path()).filePath(QStringLiteral("book"));
    options.pages = pages;
    options.seed = 1;
    BookReport report;
    QString error;
    if (!BookGenerator::Generate(options, &report, &error))
        Die(QStringLiteral("the sample book was not generated: ") + error);

    book = std::make_shared<BookSettings>(report.settingsFile);
    if (!book->Read(model))
        Die(QStringLiteral("the sample book's settings were not read"));
    book->Target(kWebTarget);
    pageList = std::make_unique<HierList>(&model);
    if (!BookBuild::LoadPageTree(model, *pageList, book))
        Die(QStringLiteral("the sample book's page tree was not read"));
    library.ReadPlaceholdersFile(QDir(options.folder).filePath(BookGenerator::PlaceholderLibraryName()));

    run.BeginBuild(false);
    ctx.run = &run;
    ctx.model = &model;
    ctx.placeholders = &library.PlaceholderDict;
    ctx.cssDict = &library.CSSDict;
    ctx.omitArr = &omitted;
    // Taken from the model only now, after the settings and the page tree have been read into it.
    ctx.folders = PageStore::FolderStateOf(model);

    // Ordinary pages by the size of their files.
    QList<std::pair<qint64, FolderRefPtr>> sized;
    for (const FolderRefPtr& node : model.RefDict.Values()) {
        if (node->isIndex || node->directory)
            continue;
        // QFileInfo gives size 0 for a file that does not exist, so such a page would sort to the
        // front.
        sized.append({ QFileInfo(node->SourceFile(model)).size(), node });
    }
    if (sized.isEmpty())
        Die(QStringLiteral("the sample book has no pages"));
    std::sort(sized.begin(), sized.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // With an even count this is the upper of the two middle pages: four pages give index 2, the
    // third smallest, and five give index 2 as well.
    typical = sized.at(sized.size() / 2).second;
    large = sized.last().second;
}

BenchBook::~BenchBook() = default;

BenchBook& BenchBook::Shared()
{
    // Enough pages for a realistic spread of sizes, few enough to make in a second.
    static BenchBook shared(200);
    return shared;
}
