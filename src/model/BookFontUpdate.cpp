#include "model/BookFontUpdate.h"

#include "foundation/Progress.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/PageStore.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace BookFontUpdate {

namespace {

const QString kStep = QStringLiteral("Updating page fonts...");

QString PageFileName(qint32 id) { return Utilities::FormatAsInteger(id) + QStringLiteral(".xml"); }

QString PageFile(const QString& folder, qint32 id) { return QDir(folder).filePath(PageFileName(id)); }

} // namespace

bool PageFontDiffers(const ModelContext& context, const FolderRef* node)
{
    if (node == nullptr || context.baseFont.isEmpty())
        return false;
    const QString file = node->SourceFile(context);
    if (file.isEmpty() || !QFileInfo::exists(file))
        return false;
    const QString stored = PageFiles::GetPageRootAttribute(file, QStringLiteral("textfont"));
    return !stored.isEmpty() && stored.compare(context.baseFont, Qt::CaseInsensitive) != 0;
}

Params ParamsFor(const ModelContext& context, const FolderRefPtr& root)
{
    Params params;
    if (context.CurrentBook)
        params.sourceFolder = context.CurrentBook->SrcFolder();
    params.baseFont = context.baseFont;
    if (!root)
        return params;
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    params.pages.reserve(nodes.size());
    for (const FolderRefPtr& node : nodes)
        params.pages.append({ node->id, node->name });
    return params;
}

Result UpdateFontsForAllPages(const Params& params)
{
    Result result;
    const qint64 total = params.pages.size();
    qint64 done = 0;
    // Each page is written to a temporary file beside it; once all are on the disk, one sync for
    // the lot, they are renamed over the pages. A sync per page was most of the update's time,
    // and a crash still leaves each page whole, old or new.
    struct Written {
        const Page* page;
        QString temporary;
    };
    std::vector<Written> written;
    const auto failed = [&result](const Page& page) {
        result.failures.append(page.name + QStringLiteral(" (ID: ") + Utilities::FormatAsInteger(page.id) + u')');
    };
    for (const Page& page : params.pages) {
        if (params.cancel != nullptr && params.cancel->load()) {
            result.cancelled = true;
            break;
        }
        if (params.progress != nullptr && done % 50 == 0)
            params.progress->ShowProgress(kStep, done, total, QString());
        ++done;
        if (params.sourceFolder.isEmpty())
            continue;
        const QString file = PageFile(params.sourceFolder, page.id);
        QByteArray text;
        switch (PageStore::PageTextWithBaseFont(file, params.baseFont, text)) {
        case PageStore::FontUpdate::NoFile:
            continue;
        case PageStore::FontUpdate::Failed:
            failed(page);
            continue;
        case PageStore::FontUpdate::Updated:
            break;
        }
        const QString temporary = SafeFiles::WriteTemporaryChild(params.sourceFolder, PageFileName(page.id), text);
        if (temporary.isEmpty())
            failed(page);
        else
            written.push_back({ &page, temporary });
    }
    const bool synced = written.empty() || SafeFiles::SyncFileSystem(params.sourceFolder);
    for (const Written& page : written) {
        if (!synced) {
            SafeFiles::DiscardTemporary(page.temporary);
            failed(*page.page);
        } else if (SafeFiles::CommitTemporary(page.temporary, params.sourceFolder, PageFileName(page.page->id))) {
            ++result.rewritten;
        } else {
            failed(*page.page);
        }
    }
    if (params.progress != nullptr)
        params.progress->EndProgress();
    if (!result.failures.isEmpty() && params.prompts != nullptr)
        params.prompts->myAlert(FailureMessage(result.failures), true);
    return result;
}

QString FailureMessage(const QStringList& failures)
{
    if (failures.isEmpty())
        return {};
    return QString::fromUtf16(kFailureHeading) + QStringLiteral("\n\n") + failures.join(u'\n');
}

} // namespace BookFontUpdate
