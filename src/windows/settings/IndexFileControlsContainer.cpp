/*
 * Shows the index page's name beside a button and turns a menu choice into an index page command.
 * A press builds a new menu whose items carry a command number, an id and, for existing pages, the
 * name; the chosen item is decoded and handed to a short-lived IndexPages made from the host. The
 * page that comes back goes to the host as a pending choice or deletion. Until setName has given
 * the row a book, a menu choice does nothing.
 */
#include "windows/settings/IndexFileControlsContainer.h"

#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "windows/settings/IndexPages.h"
#include "windows/settings/SettingsContainerInterface.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

// Starts at 1 because a QVariant that holds no number converts to 0, which then falls to the
// default case and does nothing.
enum Command { kCreate = 1, kExisting, kDelete };

} // namespace

IndexFileControlsContainer::IndexFileControlsContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
    , pNameSt(new QLabel(QStringLiteral("Untitled")))
    , pSetIndexBtn(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* st = new QLabel(QStringLiteral("Index file:"), this);
    st->setMinimumWidth(120);
    st->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(st);
    auto* box = new QFrame(this);
    box->setFrameShape(QFrame::Box);
    box->setStyleSheet(QStringLiteral("QFrame { background: white; }"));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(4, 1, 4, 1);
    // The label was made without a parent; adding it to this layout hands it to the box, which
    // then owns it.
    boxLayout->addWidget(pNameSt);
    layout->addWidget(box, 1);
    pSetIndexBtn->setText(QStringLiteral("Set Index"));
    pSetIndexBtn->setToolTip(QStringLiteral("Set index file for Help book"));
    pSetIndexBtn->setAccessibleName(QStringLiteral("Set Index"));
    pSetIndexBtn->setEnabled(false);
    layout->addWidget(pSetIndexBtn);
    connect(pSetIndexBtn, &QToolButton::clicked, this, [this] {
        QMenu menu(this);
        BuildMenu(menu);
        // The menu is on the stack and owns its actions, so the choice must be handled before this
        // lambda ends. A dismissed menu gives null.
        const QAction* chosen = menu.exec(pSetIndexBtn->mapToGlobal(QPoint(0, pSetIndexBtn->height())));
        if (chosen != nullptr)
            HandleSetIndex(chosen);
    });
}

IndexPages IndexFileControlsContainer::Pages() const
{
    return IndexPages(pHost.DatabaseBook(), pHost.DatabaseContext(), pHost.Prompts());
}

void IndexFileControlsContainer::setName(const QString& name, BookSettings* settings)
{
    pNameSt->setText(name);
    book = settings;
}

void IndexFileControlsContainer::EnableIndexBtn(const BookSettings* settings)
{
    // Without settings the button keeps its present state; it is not turned off.
    if (settings == nullptr)
        return;
    pSetIndexBtn->setEnabled(!settings->DBFile().isEmpty() && QFileInfo::exists(settings->DBFile()));
}

void IndexFileControlsContainer::MakeDefaultIndex(BookSettings* settings)
{
    if (settings == nullptr)
        return;
    setName(settings->Title(), book);
    Pages().MakeDefaultIndex(*settings);
}

void IndexFileControlsContainer::BuildMenu(QMenu& menu)
{
    menu.addAction(QStringLiteral("Create New Index File"))->setData(QVariantList { kCreate, 0 });
    const QList<IndexPages::Entry> entries = Pages().Offered(pHost.PendingIndexPages());
    if (!entries.isEmpty())
        menu.addAction(QStringLiteral("Choose Existing Index File:"))->setEnabled(false);
    for (const IndexPages::Entry& entry : entries) {
        // The row's name as stored, never read as a mnemonic or a command.
        QAction* action = menu.addAction(QString(entry.name).replace(u'&', QStringLiteral("&&")));
        // The data keeps the name unescaped: a page named R&D has the menu text R&&D but still
        // hands R&D to UseExisting.
        action->setData(QVariantList { kExisting, entry.id, entry.name });
    }
    // Pages already marked as deleted are not counted: of three pages with one marked, two remain
    // and Delete is offered; with two marked it is not.
    if (entries.size() >= 2) {
        menu.addSeparator();
        menu.addAction(QStringLiteral("Delete Index File"))->setData(QVariantList { kDelete, 0 });
    }
}

void IndexFileControlsContainer::HandleSetIndex(const QAction* action)
{
    if (book == nullptr || action == nullptr)
        return;
    // An action without data gives an empty list and stops at the size test.
    const QVariantList choice = action->data().toList();
    if (choice.size() < 2)
        return;
    const auto post = [this](const QString& key, const QVariant& value) {
        // Calling an empty std::function throws, so an outlet that was not set drops the post.
        if (HandleSettingsChange)
            HandleSettingsChange(key, value);
    };
    // The host is asked before any of the commands runs, deletion included.
    if (const QString refusal = pHost.IndexCommandRefusal(); !refusal.isEmpty()) {
        pHost.Prompts().myAlert(refusal, true);
        return;
    }
    IndexPages pages = Pages();
    std::optional<IndexPages::Choice> chosen;
    switch (choice.at(0).toInt()) {
    case kCreate:
        chosen = pages.CreateNew(*book, post);
        break;
    case kExisting:
        chosen = pages.UseExisting({ choice.at(1).toInt(), choice.value(2).toString() }, *book, post);
        break;
    case kDelete:
        // This only picks the page and tells the host; its row and file are still there
        // afterwards, and the name shown does not change.
        if (const auto deleted = pages.ChooseToDelete(*book, pHost.PendingIndexPages(),
                [this](const QStringList& names) { return pHost.Dialogs().ChooseIndexPageToDelete(names); }))
            pHost.IndexPageDeleted(*deleted);
        return;
    default:
        return;
    }
    if (chosen)
        pHost.IndexPageChosen(*chosen);
    // The commands change the book's IndexFileName directly, so the label is read back from the
    // book.
    pNameSt->setText(book->IndexFileName);
}
