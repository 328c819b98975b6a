/*
 * Answers the link commands' questions about the open book, taking pages from the model's tree and
 * list and anchors from the database. A missing model or connection gives a null, empty or
 * fallback answer, not an error.
 */
#include "windows/editor/EditorLinkTargets.h"

#include "model/BookSettings.h"
#include "model/HierList.h"
#include "model/ModelContext.h"
#include "platform/Database.h"

namespace {

Database* ConnectedDB(const BookSettings* book)
{
    if (book == nullptr || book->DB() == nullptr || !book->DB()->IsConnected())
        return nullptr;
    return book->DB();
}

} // namespace

FolderRefPtr EditorLinkTargets::GetRefFromID(qint32 id) const
{
    if (pModel == nullptr || id <= 0 || !pModel->RefDict.HasKey(id))
        return nullptr;
    return pModel->RefDict.Value(id);
}

QString EditorLinkTargets::DisplayName(const FolderRef& node) const
{
    return pModel != nullptr ? node.DisplayName(*pModel) : node.name;
}

bool EditorLinkTargets::HasPageTree() const { return pModel != nullptr && pModel->BookRef != nullptr; }

FolderRefPtr EditorLinkTargets::HilitedPage()
{
    HierList* list = pModel != nullptr ? pModel->PageList : nullptr;
    if (list == nullptr || list->ListCount() == 0)
        return nullptr;
    // With rows but no choice, the first row is selected in the list itself, so asking can change
    // the list.
    if (list->ListIndex() < 0)
        list->SetListIndex(0);
    return list->RowTag(list->ListIndex());
}

std::optional<QStringList> EditorLinkTargets::StoredAnchorNames(qint32 pageId)
{
    // The model's current book goes before the editor's own.
    const BookSettings* book = pModel != nullptr && pModel->CurrentBook ? pModel->CurrentBook.get() : pBook.get();
    Database* db = ConnectedDB(book);
    // No value means the database could not be asked; an empty list means no names came back.
    if (db == nullptr)
        return std::nullopt;
    QStringList names;
    auto rs = db->SQLSelect(QStringLiteral("SELECT Name FROM AnchorsTable WHERE PageID = ?"), { pageId });
    if (rs == nullptr)
        return names;
    // Fields count from 1, so this is the Name column.
    for (; !rs->AtEnd(); rs->MoveNext())
        names.append(rs->TextField(1));
    return names;
}

bool EditorLinkTargets::PageExists(qint32 pageId) const
{
    if (!HasPageTree())
        return true;
    return GetRefFromID(pageId) != nullptr;
}
