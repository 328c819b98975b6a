#include "ui/dialogs/LoadSetWin.h"

#include "platform/FilesAndFolders.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>

#include <limits>

namespace {

const QString kImportMode = QStringLiteral("importfolder");
const QString kDataIndexMode = QStringLiteral("DataIndex");

} // namespace

LoadSetWin::ImportItem LoadSetWin::ParseImportItem(const QString& item)
{
    const qsizetype dash = item.indexOf(u'-');
    const QString number = (dash < 0 ? item : item.left(dash)).trimmed();
    qsizetype digits = 0;
    while (digits < number.size() && number.at(digits).isDigit() && number.at(digits).unicode() < 128)
        ++digits;
    const qlonglong value = digits == 0 ? 0 : QStringView(number).left(digits).toLongLong();
    ImportItem parsed;
    parsed.id = qint32(std::min<qlonglong>(value, std::numeric_limits<qint32>::max()));
    parsed.name = dash < 0 ? QString() : item.mid(dash + 1);
    return parsed;
}

LoadSetWin::LoadSetWin(QWidget* parent)
    : ModalTypeWindow(parent)
    , pLb(new QListWidget(this))
    , pBtns(new OKCancelCC(this))
{
    setWindowTitle(QStringLiteral("Select Set"));
    pLb->setSelectionMode(QAbstractItemView::SingleSelection);
    pLb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SetCancelButton(pBtns->CancelBtn());
    SetContentSize(240, 300);

    pBtns->FollowChoiceList(pLb);
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        const QList<QListWidgetItem*> selected = pLb->selectedItems();
        if (selected.isEmpty())
            return;
        const bool tagged = type == kImportMode || type == kDataIndexMode;
        result = tagged ? selected.front()->data(Qt::UserRole) : QVariant(selected.front()->text());
        accept();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, &LoadSetWin::reject);
}

QVariant LoadSetWin::init(const QStringList& items)
{
    for (const QString& item : items) {
        if (type == kImportMode) {
            const ImportItem parsed = ParseImportItem(item);
            auto* row = new QListWidgetItem(parsed.name, pLb);
            row->setData(Qt::UserRole, parsed.id);
        } else {
            pLb->addItem(item);
        }
    }
    pLb->setFocus();
    exec();
    return result;
}

QString LoadSetWin::DataIndexSearchInit(const QStringList& files)
{
    setWindowTitle(QStringLiteral("Choose a data index"));
    type = kDataIndexMode;
    SetContentSize(360, 300);
    for (const QString& file : files) {
        if (file.isEmpty() || !QFileInfo::exists(file))
            continue;
        auto* row = new QListWidgetItem(Utilities::NameWithoutExtension(file), pLb);
        row->setData(Qt::UserRole, file);
    }
    pLb->setFocus();
    exec();
    return result.toString();
}

qint32 LoadSetWin::XMLImportFolderInit(const QStringList& items, bool isFile)
{
    return ImportInit(isFile ? QStringLiteral("Select XML file") : QStringLiteral("Select XML folder"), items);
}

qint32 LoadSetWin::ImportInit(const QString& title, const QStringList& items)
{
    type = kImportMode;
    setWindowTitle(title);
    SetContentSize(360, 400);
    const QVariant answer = init(items);
    return answer.isNull() ? 0 : answer.toInt();
}

// The list fills the window but for the margins; the strip follows the bottom edge.
void LoadSetWin::SetContentSize(int width, int height)
{
    setFixedSize(width, height);
    pLb->setGeometry(20, 14, width - 40, height - 72);
    pBtns->setGeometry(0, height - 46, width, 40);
}
