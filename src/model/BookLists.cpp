/*
 * Builds two tab-separated reports from the open book's tree and saves each where the user
 * chooses. For anchors, the database tells which pages have them and the tree gives their order;
 * the lines are then queried page by page and put under a header. The contents report needs the
 * tree alone. The builders return their data or nullopt and show no messages, while the two
 * commands do the checks, prompts, alerts and writing.
 */
#include "model/BookLists.h"

#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "platform/Database.h"
#include "platform/SafeFiles.h"

#include <QSet>

namespace BookLists {

std::optional<QStringList> AnchorPages(Database& db, const FolderRef& root)
{
    // The query gives no tree order, so its ids serve only for lookup and the walk below sets the
    // order. Rows whose page is not in the tree drop out there.
    QSet<qint64> withAnchors;
    {
        auto rs = db.SQLSelect(QStringLiteral("SELECT DISTINCT pageID FROM AnchorsTable"));
        if (rs == nullptr || db.Error())
            return std::nullopt;
        for (; !rs->AtEnd(); rs->MoveNext())
            withAnchors.insert(rs->IntegerField(1));
    }
    QStringList ids;
    root.HierarchyIDStrings(ids);
    QStringList pages;
    QSet<qint64> listed;
    for (const QString& id : std::as_const(ids)) {
        const qint64 value = id.toLongLong();
        // A page shows once, where the tree first has it.
        if (withAnchors.contains(value) && !listed.contains(value)) {
            listed.insert(value);
            pages.append(id);
        }
    }
    return pages;
}

std::optional<QStringList> AnchorListLines(Database& db, const QStringList& pages)
{
    QStringList lines;
    // One query per page keeps the lines in the order of the pages passed in. The WHERE on
    // AnchorsTable.PageID drops the rows the LEFT JOIN would give for a page without anchors.
    for (const QString& id : pages) {
        auto rs = db.SQLSelect(
            QStringLiteral("SELECT FolderRefs.name AS refName, AnchorsTable.Name AS ancName FROM FolderRefs LEFT JOIN "
                           "AnchorsTable ON AnchorsTable.PageID = FolderRefs.id WHERE AnchorsTable.PageID = ?"),
            { id.toLongLong() });
        if (rs == nullptr || db.Error())
            return std::nullopt;
        for (; !rs->AtEnd(); rs->MoveNext()) {
            lines.append(id + u'\t' + rs->TextField(QStringLiteral("refName")) + u'\t'
                + rs->TextField(QStringLiteral("ancName")));
        }
    }
    return lines;
}

QByteArray AnchorListText(const QStringList& lines)
{
    QStringList all { QStringLiteral("Page ID\tPage name\tAnchor name") };
    all.append(lines);
    return all.join(u'\n').toUtf8();
}

QByteArray ContentsListText(const FolderRefPtr& root, const ModelContext& context)
{
    QList<FolderRefPtr> nodes;
    root->HierarchyRefs(nodes);
    QString text;
    for (const FolderRefPtr& node : std::as_const(nodes))
        text += Utilities::FormatAsInteger(node->id) + u'\t' + node->DisplayName(context) + u'\n';
    return text.toUtf8();
}

void CreateAnchorsList(const ModelContext& context)
{
    const std::shared_ptr<BookSettings> book = context.CurrentBook;
    if (!book) {
        context.Beep();
        return;
    }
    if (!context.BookRef) {
        context.Alert(QStringLiteral("There was a problem with an internal resource."), true);
        return;
    }
    Database* db = book->DB();
    if (db == nullptr || !db->IsConnected())
        return;
    // The anchors are looked up before the save prompt, so the user is not asked for a file when
    // there is nothing to list. A failed query ends the command without a message.
    const std::optional<QStringList> pages = AnchorPages(*db, *context.BookRef);
    if (!pages)
        return;
    if (pages->isEmpty()) {
        context.Alert(QStringLiteral("There were no anchors found."), true);
        return;
    }
    const std::optional<QStringList> lines = AnchorListLines(*db, *pages);
    if (!lines)
        return;
    if (context.prompts == nullptr)
        return;
    const QString file = context.prompts->ChooseSaveFile(
        QStringLiteral("Save Anchors list as..."), book->Title() + QStringLiteral(" Anchor list.txt"));
    // An empty name means no file was chosen, so nothing is written.
    if (file.isEmpty())
        return;
    if (!SafeFiles::AtomicWrite(file, AnchorListText(*lines)))
        context.Alert(QStringLiteral("There is a problem saving this file."), true);
}

void CreateContentsList(const ModelContext& context)
{
    // A tree whose Count is 0 is treated like no open book: a beep and no prompt.
    if (!context.BookRef || context.BookRef->Count() == 0) {
        context.Beep();
        return;
    }
    if (context.prompts == nullptr)
        return;
    SaveFileRequest request;
    request.prompt = QStringLiteral("Save contents list as");
    request.suggestedName = QStringLiteral("Help folder contents.txt");
    request.filter = QStringLiteral("Text (*.txt)");
    const QString file = context.prompts->ChooseSaveFileFor(request);
    if (file.isEmpty())
        return;
    if (!SafeFiles::AtomicWrite(file, ContentsListText(context.BookRef, context)))
        context.Alert(QStringLiteral("There is a problem creating the file."), true);
}

} // namespace BookLists
