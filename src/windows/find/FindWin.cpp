/*
 * Shows the search dialog and runs the search it asks for, either in the front editor or over the
 * book's pages. The dialog's fields become a FindHandler, which DoFind stores with the host as the
 * current find and hands to the editor or to BookFind; hits from the book go on to the results
 * window. A book search runs inside the button's click and turns the event loop itself, so an
 * application-wide filter holds back the user's input until it ends. One dialog is tracked at a
 * time, and it deletes itself when closed.
 */
#include "windows/find/FindWin.h"

#include "foundation/BusyScope.h"
#include "foundation/UserPrompts.h"
#include "model/ModelContext.h"
#include "ui/FindHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/find/BookFind.h"
#include "windows/find/FindResultsWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <atomic>

namespace {

QPointer<FindWin>& Instance()
{
    // A QPointer turns null by itself when the dialog is destroyed, so Open() cannot return a
    // deleted window.
    static QPointer<FindWin> window;
    return window;
}

// While a book search runs, the event loop turns so the windows keep drawing, but the writer's
// keys and clicks reach nothing, as no command may start inside the search; Escape stops it.
class EscapeStopsSearch final : public QObject {
public:
    explicit EscapeStopsSearch(std::atomic_bool& stop)
        : pStop(stop)
    {
        // Installed on the application, the filter sees events before the windows they are meant
        // for, whichever of them has the focus.
        qApp->installEventFilter(this);
    }
    ~EscapeStopsSearch() override { qApp->removeEventFilter(this); }
    Q_DISABLE_COPY_MOVE(EscapeStopsSearch)

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A question the search asks (a page it had to repair) takes the writer's answer.
        if (QApplication::activeModalWidget() != nullptr)
            return QObject::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                pStop.store(true);
            // Every key press ends here, Escape included; otherwise Escape would also reach the
            // dialog and press its Close button.
            return true;
        case QEvent::KeyRelease:
        // Shortcuts have events of their own, so they are held back too, or a menu command could
        // start in the middle of the search.
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
        case QEvent::Drop:
            return true;
        case QEvent::Close:
            // The window manager's close waits for the search; the program's own goes on.
            return event->spontaneous() || QObject::eventFilter(watched, event);
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Only a reference: the flag must outlive this object, which is why DoFind declares it first.
    std::atomic_bool& pStop;
};

} // namespace

FindWin::FindWin(FindHost& host, UserPrompts& prompts, MenusHost* help, const QString& helpID, QWidget* parent)
    : QMainWindow(parent)
    , pHost(host)
    , pPrompts(prompts)
{
    setObjectName(QStringLiteral("FindWin"));
    // Closing deletes the dialog, so its state does not carry over to the next one; init() takes
    // the last search from the host instead.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Search"));
    // A fixed-size tool window: a close box, no minimise or zoom button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    Instance() = this;

    pHandlers.Bind(MenuCommands::kFileClose, [this] { return close(); });
    // The menu bar needs both the host's menus and its books; without either the dialog works with
    // no menu bar.
    if (MenusHost* menus = pHost.FindMenus(); menus != nullptr && pHost.FindBooks() != nullptr)
        new WindowMenuBar(MenuDescription::AppMenu(), this, *menus, *pHost.FindBooks());

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 14, 20, 10);
    auto* searchFor = new QLabel(QStringLiteral("Search for:"), central);
    pHelpBtn = new ShowHelpBtn(help, central);
    pHelpBtn->setAccessibleName(QStringLiteral("Help on finding text"));
    // Tab goes from the search field to the scopes; the help page is a click away.
    pHelpBtn->setFocusPolicy(Qt::NoFocus);
    // The id is captured by value, as the constructor's reference parameter may be gone by the
    // time the button is pressed.
    connect(pHelpBtn, &ShowHelpBtn::Open, this, [this, helpID] {
        pHelpBtn->WinHelp = helpID;
        pHelpBtn->HelpID = helpID;
    });
    auto* top = new QHBoxLayout;
    top->addWidget(searchFor);
    top->addStretch(1);
    top->addWidget(pHelpBtn);
    pField = new SelectAllEditField(central);
    pField->setAccessibleName(QStringLiteral("Search for"));
    searchFor->setBuddy(pField);
    // The dialog sees the field's key presses before the field does, which lets Return start the
    // search.
    pField->installEventFilter(this);
    auto* grid = new QGridLayout;
    // Both buttons share one parent, which makes them exclusive. They start disabled until
    // EnableRadios or HasTextWin finds a choice to offer.
    pEntire = new QRadioButton(QStringLiteral("Entire folder"), central);
    pCurrent = new QRadioButton(QStringLiteral("Current window"), central);
    pEntire->setEnabled(false);
    pCurrent->setEnabled(false);
    auto* scopes = new QHBoxLayout;
    scopes->addWidget(pEntire);
    scopes->addWidget(pCurrent);
    scopes->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Search:"), central), 0, 0);
    grid->addLayout(scopes, 0, 1);
    pChapters = new QComboBox(central);
    pChapters->setAccessibleName(QStringLiteral("Restrict to"));
    grid->addWidget(new QLabel(QStringLiteral("Restrict to:"), central), 1, 0);
    grid->addWidget(pChapters, 1, 1);
    pMatchCase = new QCheckBox(QStringLiteral("Match case"), central);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    pCloseBtn = new QPushButton(QStringLiteral("&Close"), central);
    pFindBtn = new QPushButton(QStringLiteral("&Find"), central);
    // In a main window this does not make Return press the button, as it would in a QDialog;
    // keyPressEvent and eventFilter do that.
    pFindBtn->setDefault(true);
    pFindBtn->setEnabled(false);
    buttons->addWidget(pCloseBtn);
    buttons->addWidget(pFindBtn);
    layout->addLayout(top);
    layout->addWidget(pField);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addWidget(pMatchCase);
    // Room the dialog has beyond its controls goes above the buttons, not between them.
    layout->addStretch(1);
    layout->addLayout(buttons);
    setCentralWidget(central);
    // The content area is 346 by 217 at least (more only where larger fonts need it), and the
    // writer cannot resize the dialog.
    central->setMinimumSize(346, 217);
    QMainWindow::layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The chapter list is built once, when the dialog is made.
    pChapters->addItem(QStringLiteral("All chapters"), QVariant());
    for (const FolderRefPtr& node : pHost.ChapterRefs()) {
        if (node)
            pChapters->addItem(node->name, node->id);
    }
    pChapters->setCurrentIndex(0);

    connect(
        pField, &QLineEdit::textChanged, this, [this](const QString& text) { pFindBtn->setEnabled(!text.isEmpty()); });
    // clicked comes only from the user, not from setChecked, so code that checks a button must
    // call rb_Action itself to keep findType in step.
    connect(pEntire, &QRadioButton::clicked, this, [this] { rb_Action(FindHandler::kEntireFolder); });
    connect(pCurrent, &QRadioButton::clicked, this, [this] { rb_Action(FindHandler::kCurrentWindow); });
    connect(pFindBtn, &QPushButton::clicked, this, &FindWin::btns_HandleOKPress);
    connect(pCloseBtn, &QPushButton::clicked, this, &FindWin::btns_HandleCancelPress);
}

FindWin::~FindWin() = default;

FindWin* FindWin::Open() { return Instance().data(); }

void FindWin::init()
{
    EnableRadios(FindHandler::kCurrentWindow);
    pChapters->setEnabled(findType == FindHandler::kEntireFolder);
    const FindHandlerPtr& current = pHost.CurrentFind();
    // The last search is filled in only while its results are still open; otherwise the fields
    // stay as they are.
    if (FindResultsWin::Current() != nullptr && current) {
        pField->setText(current->FindStr);
        pMatchCase->setChecked(current->MatchCase);
    }
    show();
    raise();
    activateWindow();
    pField->setFocus();
}

void FindWin::HasTextWin(bool exists)
{
    pEntire->setEnabled(exists);
    pCurrent->setEnabled(exists);
    // With no text window the choice falls back to the entire folder; when one exists, the user's
    // present choice is kept.
    if (!exists) {
        pEntire->setChecked(true);
        rb_Action(FindHandler::kEntireFolder);
    }
}

void FindWin::EnableRadios(int index)
{
    const bool usable = pHost.FindModel() != nullptr && pHost.FrontFindEditor() != nullptr;
    pEntire->setEnabled(usable);
    pCurrent->setEnabled(usable);
    // Searching the current window needs an open book and a front editor. Without both, whatever
    // index was asked for becomes the entire folder, and the disabled buttons still show that
    // choice.
    const int chosen = usable ? index : FindHandler::kEntireFolder;
    rb(chosen)->setChecked(true);
    rb_Action(chosen);
}

void FindWin::rb_Action(int index)
{
    findType = index;
    // A chapter can narrow only a search of the entire folder, so the list is disabled for the
    // current window.
    pChapters->setEnabled(index == FindHandler::kEntireFolder);
}

void FindWin::btns_HandleOKPress()
{
    if (pField->text().isEmpty())
        return;
    auto handler = std::make_shared<FindHandler>(pField->text(), findType, pMatchCase->isChecked());
    if (pChapters->currentIndex() >= 0) {
        const QVariant tag = pChapters->currentData();
        // A chapter with id 12 becomes "12", which LoadScope reads back as a number; "All
        // chapters" becomes the empty text.
        handler->searchChapter = tag.isValid() ? QString::number(tag.toInt()) : QString();
    }
    // The search may close this dialog; it goes on the loop's next turn.
    pFindBtn->setEnabled(false);
    // Events run during DoFind, so the dialog is checked for being alive before its members are
    // used again.
    const QPointer<FindWin> self(this);
    DoFind(handler, pHost, pPrompts);
    if (self)
        pFindBtn->setEnabled(!pField->text().isEmpty());
}

void FindWin::btns_HandleCancelPress()
{
    // CurrentFind() gives the host's own pointer, so this empties it there. While results are open
    // it is kept, as init() refills the dialog from it.
    if (FindResultsWin::Current() == nullptr)
        pHost.CurrentFind().reset();
    close();
}

void FindWin::DoFind(const FindHandlerPtr& handler, FindHost& host, UserPrompts& prompts)
{
    if (!handler || handler->FindStr.isEmpty()) {
        prompts.Beep();
        return;
    }
    handler->LastFindOffset = 0;
    // FindLoop starts at this index, so a handler used before would otherwise skip the pages it
    // had already passed.
    handler->LastFindFileNum = 0;
    if (handler->FindType == FindHandler::kCurrentWindow) {
        FindEditor* editor = host.FrontFindEditor();
        if (editor == nullptr) {
            prompts.Beep();
            return;
        }
        // Stored only once an editor is known, so a search that cannot start leaves the previous
        // one in place.
        host.CurrentFind() = handler;
        editor->FindInWindow(handler, -1);
        return;
    }
    ModelContext* model = host.FindModel();
    // Without an open book and an existing source folder the search ends quietly, before the scope
    // or the host's current find is changed.
    if (model == nullptr || model->SourceFolder.isEmpty() || !QFileInfo(model->SourceFolder).isDir())
        return;
    // Must come before FindLoop, which reads the scope but does not fill it.
    BookFind::LoadScope(*handler, *model);
    host.CurrentFind() = handler;
    if (FindEditor* editor = host.FrontFindEditor())
        editor->FindText(handler, 0);

    // The order of these three matters: they are destroyed in reverse, so event turning ends
    // first, then the filter goes, and the flag it refers to goes last.
    std::atomic_bool stop { false };
    EscapeStopsSearch escape(stop);
    // This is the work behind the Yield calls in BookFind. The interval keeps frequent yields, one
    // per hit, from processing events each time.
    BusyScope busy(
        BusyScope::AtMostEvery(BookFind::kTurnInterval, [] { QApplication::processEvents(QEventLoop::AllEvents); }));
    if (!busy.Entered()) {
        prompts.Beep();
        return;
    }
    // Set only after the last early return before the search, so each override is matched by the
    // restore below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const BookFind::FindResult found = BookFind::FindLoop(*handler, *model, &stop);
    QApplication::restoreOverrideCursor();
    // Without hits, even after Escape, there is only a beep: the dialog stays open for another try
    // and an open results window keeps its list.
    if (found.hits.isEmpty()) {
        prompts.Beep();
        return;
    }
    // An open results window is reused and its rows replaced. A new one has no parent, so it
    // outlives this dialog and deletes itself on closing.
    FindResultsWin* results = FindResultsWin::Current();
    if (results == nullptr)
        results = new FindResultsWin(host, prompts);
    results->Init(handler, found.hits, BookFind::EndNote(found));
    // A search with hits ends the dialog, also from inside its own Find handler.
    if (FindWin* dialog = Open()) {
        dialog->hide();
        // Deletion is put off because btns_HandleOKPress of this same dialog may still be running;
        // hiding makes it vanish at once.
        dialog->deleteLater();
    }
}

void FindWin::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }

void FindWin::keyPressEvent(QKeyEvent* event)
{
    // Find is the default button and Close the cancel button: Return and Escape reach them from
    // every control that leaves those keys alone, as in a dialog. A focused button takes Return
    // for itself.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* pressed = focused != nullptr ? focused : pFindBtn;
        if (pressed->isEnabled())
            pressed->click();
        // The key is used up even when the button is disabled, so Return with an empty field does
        // nothing.
        return;
    }
    if (plain && event->key() == Qt::Key_Escape) {
        // Clicks the button instead of calling close(), so that btns_HandleCancelPress also gets
        // to drop the current find.
        pCloseBtn->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool FindWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (pFindBtn->isEnabled())
                pFindBtn->click();
            // Reporting the key as handled keeps it from the field and from keyPressEvent, which
            // could press Find a second time.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
