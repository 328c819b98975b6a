#include "model/BookFontUpdate.h"

#include "foundation/Progress.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/PageStore.h"

#include <QDir>
#include <QFileInfo>

namespace BookFontUpdate {

namespace {

const QString kStep = QStringLiteral("Updating page fonts...");

QString PageFile(const QString& folder, qint32 id)
{
    return QDir(folder).filePath(Utilities::FormatAsInteger(id) + QStringLiteral(".xml"));
}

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
        if (!QFileInfo::exists(file))
            continue;
        if (PageStore::UpdatePageFont(file, params.baseFont)) {
            ++result.rewritten;
        } else {
            result.failures.append(page.name + QStringLiteral(" (ID: ") + Utilities::FormatAsInteger(page.id) + u')');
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
