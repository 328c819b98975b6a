/*
 * Lets a book choose a saved set for each library kind. The popup's rows follow the order of
 * kKinds, so a popup index is also a table index. Choosing a kind rebuilds the list from the
 * host's names and selects the stored set. A change of selection, whether made by the user or by
 * that step, posts the kind's key and the set's name to the host.
 */
#include "windows/settings/StyleGlossaryContainer.h"

#include "model/BookSettings.h"
#include "model/LibrarySets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

// The name is a reference that is read only when the popup is filled, so the table does not depend
// on the order in which static strings are built. The member pointer lets SetListIndex read and
// write any kind's setting with the same code.
struct Kind {
    const QString& name;
    const char* key;
    QString BookSettings::*set;
    const char* help;
};

// Each key is posted to the FolderSettings handler, so it must be one that handler's table knows.
const Kind kKinds[] = {
    { LibrarySets::kQuickStyle, "styleset", &BookSettings::StyleSet,
        "QuickStyles set to use while working on this Help Book" },
    { LibrarySets::kGlossary, "glossaryset", &BookSettings::GlossarySet,
        "Glossary set to use while working on this Help Book" },
    { LibrarySets::kPlaceholder, "placeholderset", &BookSettings::PlaceholdersSet,
        "Placeholders set to use while working on this Help Book" },
    { LibrarySets::kHTMLSnippets, "htmlset", &BookSettings::HTMLSet,
        "HTML Snippets set to use while working on this Help Book" },
    { LibrarySets::kCSSDefinitions, "cssset", &BookSettings::CSSSet,
        "CSS Definitions set to use while working on this Help Book" },
};

} // namespace

const QString StyleGlossaryContainer::kNoneSelected = QStringLiteral("None selected");

StyleGlossaryContainer::StyleGlossaryContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
    , pSetTypePop(new QComboBox(this))
    , pSetOptionsList(new QListWidget(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 12, 20, 12);
    auto* typeLabel = new QLabel(QStringLiteral("Library type:"), this);
    auto* useLabel = new QLabel(QStringLiteral("Library to use:"), this);
    typeLabel->setBuddy(pSetTypePop);
    useLabel->setBuddy(pSetOptionsList);
    pSetTypePop->setAccessibleName(QStringLiteral("Library type"));
    pSetOptionsList->setAccessibleName(QStringLiteral("Library to use"));
    pSetOptionsList->setSelectionMode(QAbstractItemView::SingleSelection);
    pSetOptionsList->setTabKeyNavigation(false);
    grid->addWidget(typeLabel, 0, 0);
    grid->addWidget(useLabel, 0, 1);
    grid->addWidget(pSetTypePop, 1, 0, Qt::AlignTop);
    grid->addWidget(pSetOptionsList, 1, 1);
    grid->setColumnStretch(1, 1);
    connect(pSetTypePop, &QComboBox::currentIndexChanged, this, &StyleGlossaryContainer::SetTypePop_Change);
    connect(pSetOptionsList, &QListWidget::itemSelectionChanged, this, &StyleGlossaryContainer::SetOptionsList_Change);
}

void StyleGlossaryContainer::init(BookSettings* newBook)
{
    book = newBook;
    inited = true;
    {
        // The first item added to an empty combo box becomes current, which would run
        // SetTypePop_Change before the rows are complete.
        const QSignalBlocker blocker(pSetTypePop);
        pSetTypePop->clear();
        if (book != nullptr) {
            for (const Kind& kind : kKinds)
                pSetTypePop->addItem(kind.name, QString::fromLatin1(kind.key));
        }
        // Starting from -1 makes the selection of row 0 below a real change, so SetTypePop_Change
        // runs on every init with a book. Without a book there are no rows and the index stays -1.
        pSetTypePop->setCurrentIndex(-1);
    }
    pSetTypePop->setCurrentIndex(0);
}

void StyleGlossaryContainer::SetTypePop_Change()
{
    const int row = pSetTypePop->currentIndex();
    if (row < 0 || row >= int(std::size(kKinds))) {
        pSetOptionsList->setEnabled(false);
        return;
    }
    pSetOptionsList->setEnabled(true);
    // The rows must be rebuilt first, because SetListIndex searches them for the stored name.
    BuildPop(pSetTypePop->currentText());
    SetListIndex(row);
    pSetOptionsList->setToolTip(QString::fromLatin1(kKinds[row].help));
}

void StyleGlossaryContainer::BuildPop(const QString& kind)
{
    // Signals stay off while the rows are replaced, so SetOptionsList_Change sees only a finished
    // list.
    const QSignalBlocker blocker(pSetOptionsList);
    pSetOptionsList->clear();
    pSetOptionsList->addItem(kNoneSelected);
    // When the host gives no names, the list keeps its "None selected" row alone.
    const std::optional<QStringList> names = pHost.GetSetFiles(kind);
    if (!names)
        return;
    for (const QString& name : *names) {
        // A set of that name is left out, so that row 0 is the only row with this meaning.
        if (name.compare(kNoneSelected, Qt::CaseInsensitive) != 0)
            pSetOptionsList->addItem(name);
    }
}

void StyleGlossaryContainer::SetListIndex(int kindRow)
{
    const QString wanted = book != nullptr ? book->*(kKinds[kindRow].set) : QString();
    // Row 0 stands when nothing is stored or listed. With "My Terms" in row 2, a stored "my terms"
    // gives found = 2 and is rewritten as "My Terms".
    int found = 0;
    for (int row = 1; row < pSetOptionsList->count() && !wanted.isEmpty(); ++row) {
        if (pSetOptionsList->item(row)->text().compare(wanted, Qt::CaseInsensitive) == 0) {
            found = row;
            break;
        }
    }
    // A stored name that would load no set as it stands ("None selected", or a set's name in
    // other letter case) becomes what it means; a set that is not listed now stays named.
    if (book != nullptr) {
        if (wanted.compare(kNoneSelected, Qt::CaseInsensitive) == 0)
            book->*(kKinds[kindRow].set) = QString();
        else if (found > 0)
            book->*(kKinds[kindRow].set) = pSetOptionsList->item(found)->text();
    }
    pSetOptionsList->setCurrentRow(found);
}

void StyleGlossaryContainer::SetOptionsList_Change()
{
    const int kind = pSetTypePop->currentIndex();
    const QList<QListWidgetItem*> selected = pSetOptionsList->selectedItems();
    if (!inited || kind < 0 || selected.isEmpty())
        return;
    // "None selected" is stored as no set.
    const QString text = selected.first()->text();
    // The row decides, not the text, since BuildPop adds "None selected" first.
    const int row = pSetOptionsList->row(selected.first());
    pHost.HandleSettingsPost(
        SettingsPosts::Handler::FolderSettings, pSetTypePop->itemData(kind).toString(), row == 0 ? QString() : text);
}
