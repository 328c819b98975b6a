#include "model/BatchPageCheck.h"

#include "foundation/Progress.h"
#include "foundation/Utilities.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/PageStore.h"

#include <QFileInfo>

namespace BatchPageCheck {

QString Heading(qint32 id, const ModelContext& context)
{
    const FolderRefPtr node = context.RefDict.Value(id);
    if (!node)
        return QStringLiteral("File ID: (Missing)");
    return QStringLiteral("File ID: Page ID: ") + Utilities::FormatAsInteger(id) + QStringLiteral(" \u2014 ")
        + node->name;
}

Result CheckAllPages(const ModelContext& context, const PageEditorHooks& hooks, Progress* progress)
{
    Result result;
    if (!context.BookRef)
        return result;
    QList<FolderRefPtr> nodes;
    context.BookRef->HierarchyRefs(nodes);
    const qint64 last = nodes.size() - 1;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const FolderRefPtr& node = nodes.at(i);
        if (progress != nullptr)
            progress->ShowProgress(QStringLiteral("Checking..."), i, last, QString());
        const QString file = node->SourceFile(context);
        if (file.isEmpty() || !QFileInfo::exists(file))
            continue;
        PageData page;
        page.SourceRef = node;
        page.book = context.CurrentBook.get();
        // Read without the reader's alerts: what it would tell mid-run is told once, in the
        // report or the list of unreadable pages at the end.
        bool repaired = false;
        QString refusal;
        const auto doc = PageFiles::GetXMLDocForFile(file, &repaired, &refusal);
        if (!doc || !PageStore::ReadXMLDoc(page, doc.get(), true, context, hooks)) {
            result.unreadable.append(node->name + QStringLiteral(" (ID: ") + Utilities::FormatAsInteger(node->id) + u')'
                + (refusal.isEmpty() ? QString() : QStringLiteral(": ") + refusal));
            continue;
        }
        QString problems = page.PageCheckResult;
        if (repaired) {
            const QString line
                = QStringLiteral("The page file holds bytes that XML forbids; they were left out of what was read.");
            problems = problems.isEmpty() ? line : problems + u'\n' + line;
        }
        if (!problems.isEmpty())
            result.items.emplace_back(
                Utilities::FormatAsInteger(node->id), Heading(node->id, context) + u'\n' + problems);
    }
    if (progress != nullptr)
        progress->ShowProgress(QString(), 0, 0, QString());
    return result;
}

} // namespace BatchPageCheck
