/*
 * Keeps two lists in step, the QListWidget's items and pRows, so that one row number means the
 * same book in both; AddRow and RemoveRow change the two together for that reason. The selected
 * row, not the current one, is what counts here. A selection change, from a click, a key or
 * SetListIndex, reaches HandleChange, which compares it with pLastRow and signals the host. File
 * drops are caught on the list's viewport by eventFilter and passed on as paths.
 */
#include "windows/project/FilesListContainer.h"

#include "model/BookSettings.h"
#include "ui/CurrentRowFollowsFocus.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Only book settings files are accepted.
QStringList SettingsFiles(const QMimeData* data)
{
    QStringList files;
    if (data == nullptr)
        return files;
    for (const QUrl& url : data->urls()) {
        // A URL that is not a local file gives an empty path here and is skipped.
        const QString file = url.toLocalFile();
        if (!file.isEmpty() && QFileInfo(file).suffix().compare(u"zo5i", Qt::CaseInsensitive) == 0)
            files.append(file);
    }
    return files;
}

} // namespace

FilesListContainer::FilesListContainer(QWidget* parent)
    : QWidget(parent)
    , pList(new QListWidget(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pList);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setAccessibleName(QStringLiteral("Books"));
    pList->setAcceptDrops(true);
    pList->viewport()->setAcceptDrops(true);
    // An item view gets its drag and drop events on the viewport, so the filter sits there and
    // sees them before the list does.
    pList->viewport()->installEventFilter(this);
    CurrentRowFollowsFocus::Install(pList);
    connect(pList, &QListWidget::itemSelectionChanged, this, &FilesListContainer::HandleChange);
    connect(pList, &QListWidget::itemDoubleClicked, this, [this] {
        if (ListIndex() >= 0)
            Q_EMIT DoubleClickList(ListIndex());
    });
}

int FilesListContainer::RowCount() const { return pList->count(); }

int FilesListContainer::ListIndex() const
{
    // The current row can differ from the selected one, so the answer comes from the selection; -1
    // means none.
    const QList<QListWidgetItem*> selected = pList->selectedItems();
    return selected.isEmpty() ? -1 : pList->row(selected.first());
}

void FilesListContainer::SetListIndex(int row)
{
    if (row < 0 || row >= RowCount()) {
        pList->clearSelection();
        return;
    }
    // Chosen from elsewhere, the row is not made current: the keys are not in the list.
    if (pList->hasFocus())
        pList->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    else
        pList->selectionModel()->select(pList->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

void FilesListContainer::AddRow(const QString& text, std::shared_ptr<BookSettings> book, const QString& file)
{
    // The record goes in before the item, so RowTag and RowFile already answer for the new row
    // when the list announces it.
    pRows.push_back({ std::move(book), file });
    pList->addItem(text);
}

void FilesListContainer::RemoveRow(int row)
{
    if (row < 0 || row >= RowCount())
        return;
    // Removing the selected row leaves no row selected, as the list tells its host; Qt would
    // otherwise select a neighbour.
    const bool selected = row == ListIndex();
    // Cleared while the row still exists: HandleChange runs now, and a host that handles
    // ListChange can still read the old row's book and file.
    if (selected)
        pList->selectionModel()->clear();
    pRows.erase(pRows.begin() + row);
    {
        // takeItem can move the selection to a neighbour; with the list's signals blocked,
        // HandleChange does not take that for a choice. The taken item belongs to the caller,
        // hence the delete.
        const QSignalBlocker blocker(pList);
        delete pList->takeItem(row);
        if (selected)
            pList->selectionModel()->clear();
    }
    // The rows below moved up by one.
    pLastRow = ListIndex();
}

void FilesListContainer::SetRowText(int row, const QString& text)
{
    if (QListWidgetItem* item = pList->item(row))
        item->setText(text);
}

QString FilesListContainer::RowText(int row) const
{
    const QListWidgetItem* item = pList->item(row);
    return item != nullptr ? item->text() : QString();
}

std::shared_ptr<BookSettings> FilesListContainer::RowTag() const { return RowTag(ListIndex()); }

std::shared_ptr<BookSettings> FilesListContainer::RowTag(int row) const
{
    if (row < 0 || row >= int(pRows.size()))
        return nullptr;
    return pRows[size_t(row)].book;
}

void FilesListContainer::SetRowTag(int row, std::shared_ptr<BookSettings> book)
{
    if (row >= 0 && row < int(pRows.size()))
        pRows[size_t(row)].book = std::move(book);
}

QString FilesListContainer::RowFile(int row) const
{
    if (row < 0 || row >= int(pRows.size()))
        return {};
    return pRows[size_t(row)].file;
}

void FilesListContainer::HandleChange()
{
    const int selected = ListIndex();
    // NoSelection goes out before the test of ignore, so it is raised while ignore is set too.
    if (selected < 0)
        Q_EMIT NoSelection();
    if (ignore) {
        pLastRow = selected;
        return;
    }
    // Going from row 2 to row 5 emits ListChange(2). If the handler selects row 2 again, the
    // nested call finds pLastRow still 2 and emits nothing, and the line below then records 2, not
    // 5.
    if (pLastRow != selected)
        Q_EMIT ListChange(pLastRow);
    // Read again: a handler may have put the selection back.
    pLastRow = ListIndex();
}

bool FilesListContainer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pList->viewport()) {
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves the
            // two.
            auto* drag = static_cast<QDropEvent*>(event);
            if (!SettingsFiles(drag->mimeData()).isEmpty()) {
                drag->acceptProposedAction();
                return true;
            }
            drag->ignore();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = SettingsFiles(drop->mimeData());
            if (!files.isEmpty()) {
                drop->acceptProposedAction();
                Q_EMIT ListDropObject(files);
            }
            // Returned as handled even when no file fits, so the list's own drop handling does not
            // run.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
