/*
 * Runs a modal checklist of placeholder names and returns the names to exclude. The init call
 * builds the rows, blocks in exec and then returns Result, which the OK handler or reject has
 * settled by that time. OK becomes available through a click on a row or a changed check mark.
 */
#include "windows/translation/PlaceholderTranslationExclusionWin.h"

#include "ui/dialogs/OKCancelCC.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

PlaceholderTranslationExclusionWin::PlaceholderTranslationExclusionWin(QWidget* parent)
    : ModalTypeWindow(parent)
{
    setWindowTitle(QString());
    setMinimumSize(64, 64);
    resize(367, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 6);
    layout->setSpacing(12);
    pLabel1 = new QLabel(QStringLiteral("Skip auto-translation tags for checked Placeholders"), this);
    pLabel1->setWordWrap(true);
    pList = new QListWidget(this);
    pList->setAccessibleName(QStringLiteral("Placeholders"));
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pLabel1->setBuddy(pList);
    pBtns = new OKCancelCC(this);
    layout->addWidget(pLabel1);
    layout->addWidget(pList, 1);
    layout->addWidget(pBtns);
    SetCancelButton(pBtns->CancelBtn());

    // Result has to be gathered before done, since init returns it as soon as exec ends.
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        Result = MakeResult();
        done(Accepted);
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] { reject(); });
    // A click on any row makes OK available, and keeps its own effect.
    connect(pList, &QListWidget::itemClicked, this, [this] { pBtns->EnableOKBtn(true); });
    // Covers check marks changed from the keyboard, which cause no click.
    connect(pList, &QListWidget::itemChanged, this, [this] { pBtns->EnableOKBtn(true); });
}

const QStringList& PlaceholderTranslationExclusionWin::BuiltInNames()
{
    static const QStringList names { QStringLiteral("ZOV-Next-Page-Link"), QStringLiteral("ZOV-Omit-From-AHV"),
        QStringLiteral("ZOV-Omit-From-CHM"), QStringLiteral("ZOV-Omit-From-Web"),
        QStringLiteral("ZOV-Previous-Page-Link"), QStringLiteral("ZOV-Print-Page-Link"),
        QStringLiteral("ZOV-Up-To-Chapter-Link"), QStringLiteral("ZOV-Image-Folder-Placeholder"),
        QStringLiteral("Apple-style Home") };
    return names;
}

// Rows are appended without emptying the list first, so the code expects a new window for each
// run. Result starts as the current list, so leaving without OK gives that list back in its own
// spelling and order.
QStringList PlaceholderTranslationExclusionWin::init(const QStringList& current, const QStringList& placeholderNames)
{
    InitialSettings = current;
    Result = current;
    QStringList names;
    for (const QString& name : placeholderNames) {
        // Built-in names are matched ignoring case. Having no row, they cannot be part of what OK
        // returns, even if current held them; the same goes for names the library no longer has.
        if (!name.isEmpty() && !BuiltInNames().contains(name, Qt::CaseInsensitive))
            names.append(name);
    }
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    {
        // Setting the check state and background of an item already in the list emits itemChanged,
        // which would enable OK before the user has touched anything.
        const QSignalBlocker block(pList);
        for (const QString& name : names) {
            auto* item = new QListWidgetItem(name, pList);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // A name in current checks its row whatever its case, but OK returns the row's text,
            // so the library's spelling replaces the one passed in.
            item->setCheckState(current.contains(name, Qt::CaseInsensitive) ? Qt::Checked : Qt::Unchecked);
            item->setSizeHint(QSize(item->sizeHint().width(), 20));
            // Every other row shaded, from the first.
            if (pList->row(item) % 2 == 0)
                item->setBackground(QColor(0xED, 0xF3, 0xFE));
        }
    }
    exec();
    return Result;
}

QStringList PlaceholderTranslationExclusionWin::MakeResult() const
{
    QStringList checked;
    for (int row = 0; row < pList->count(); ++row) {
        if (pList->item(row)->checkState() == Qt::Checked)
            checked.append(pList->item(row)->text());
    }
    return checked;
}

void PlaceholderTranslationExclusionWin::reject()
{
    Result = InitialSettings;
    done(Rejected);
}
