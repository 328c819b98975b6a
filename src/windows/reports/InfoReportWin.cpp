/*
 * Gathers report text by key, lists it as rows and leads from a row back to its page. Append just
 * stores into pItems; the list changes when DisplayItems turns the items into rows of pList and
 * gives the view a new model over them. Each filled row carries its key as the tag of column 0,
 * which GoToFile reads, and a heading has a true tag in column 1, which the delegate reads to draw
 * it bold. A double click and the Return key both end in GoToFile.
 */
#include "windows/reports/InfoReportWin.h"

#include "ui/AppHost.h"
#include "ui/ListBoxItemModel.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/ReportsHost.h"
#include "ui/WindowMenuBar.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Heading rows carry a true tag in the hidden second column. A row cut short by the list's
// width shows its whole text as a tip.
class ReportHeadingDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
        const QModelIndex& index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem styled = option;
        // Fills in the text and the bold of a heading, so the width below is measured in the font
        // the row is drawn with.
        initStyleOption(&styled, index);
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        // The margin counts on both sides: with a margin of 3, a text 196 wide needs 202, so a
        // column 200 wide gets the tip.
        if (QFontMetrics(styled.font).horizontalAdvance(styled.text) + 2 * margin <= option.rect.width()) {
            // Takes away a tip still showing from another row. Returning true keeps the view from
            // handling the event further.
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(event->globalPos(), styled.text, view);
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the option from the index first; bold then goes on top of the font it
        // settled on.
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.siblingAtColumn(1).data(ListBoxItemModel::CellTagRole).toBool())
            option->font.setBold(true);
    }
};

} // namespace

InfoReportWin::InfoReportWin(AppHost& host, ReportsHost& reports, const QString& title, const QString& label,
    const QString& kind, QWidget* parent)
    : WinCheckWin(QStringLiteral("InfoReportWin"), parent)
    , pReports(reports)
    , pKind(kind)
{
    setObjectName(QStringLiteral("InfoReportWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setMinimumSize(300, 300);
    // Wide enough for a heading with a page name; the saved bounds replace it once moved.
    resize(520, 420);
    new WindowMenuBar(MenuDescription::AppMenu(), this, host, host);

    pList.SetColumnCount(2);
    pList.ColumnWidths = QStringLiteral("100%,0");
    pList.EnableDrag = false;
    pList.EnableDragReorder = false;
    auto* central = new QWidget(this);
    st = new QLabel(label, central);
    st->setWordWrap(true);
    st->setTextFormat(Qt::PlainText);
    pModel = new ListBoxItemModel(&pList, this);
    lb = new QTreeView(central);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setAccessibleName(label);
    lb->setModel(pModel);
    lb->setHeaderHidden(true);
    // Hidden, yet still in the model, so the delegate can read the heading tag from it.
    lb->setColumnHidden(1, true);
    lb->setRootIsDecorated(false);
    lb->setUniformRowHeights(true);
    lb->setTabKeyNavigation(false);
    lb->setSelectionMode(QAbstractItemView::SingleSelection);
    lb->setDragEnabled(false);
    lb->setItemDelegate(new ReportHeadingDelegate(lb));
    QFont small = lb->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lb->setFont(small);
    // Brings the list's key presses to eventFilter; without it Return would not open a page.
    lb->installEventFilter(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 14, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(st);
    layout->addWidget(lb, 1);
    setCentralWidget(central);

    connect(lb, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) { GoToFile(index.row()); });
    pHandlers.Bind(MenuCommands::kFileClose, [this] {
        close();
        return true;
    });
}

InfoReportWin::~InfoReportWin() = default;

void InfoReportWin::Open() { AutoSizePosition = true; }

void InfoReportWin::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }

void InfoReportWin::Append(const QString& text, const QString& key) { pItems.Append(text, key); }

void InfoReportWin::DisplayItems()
{
    // Filled apart from the view, which takes the finished list at once: a long report shows
    // without a notification per row.
    lb->setModel(nullptr);
    // The view has let go of this model by now, so it can be deleted before the rows it reads are
    // removed.
    delete pModel;
    pList.DeleteAllRows();
    for (const ReportItems::Row& row : pItems.Rows()) {
        // The count before the row is added is the new row's index: with 4 rows listed, the next
        // one is row 4.
        const int at = pList.ListCount();
        pList.AddRow(row.text);
        if (!row.key.isEmpty())
            pList.SetCellTag(at, 0, row.key);
        if (row.heading)
            pList.SetCellTag(at, 1, true);
    }
    pModel = new ListBoxItemModel(&pList, this);
    lb->setModel(pModel);
    // The header's sections went with the old model, so the tag column must be hidden again.
    lb->setColumnHidden(1, true);
}

void InfoReportWin::GoToFile(int row)
{
    if (row < 0 || row >= pList.ListCount())
        return;
    const qint32 id = pList.CellTag(row, 0).toInt();
    // A row without a page ends here: an untagged separator, or a key that is not a number, since
    // that converts to 0.
    if (id == 0)
        return;
    pReports.GoToReportedPage(id, ReportItems::SearchText(pList.Cell(row, 0)));
}

bool InfoReportWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lb && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const QModelIndex current = lb->currentIndex();
            // The current row can remain after its selection is cleared, so both are asked for.
            if (current.isValid() && lb->selectionModel()->isSelected(current))
                GoToFile(current.row());
        }
    }
    // The key is not consumed: the list still gets it after the page was opened.
    return WinCheckWin::eventFilter(watched, event);
}
