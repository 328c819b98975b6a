/*
 * Edits the keywords, description and indexing choice of the attached editor's page directly in
 * its MetaDataInfo, with no separate step to apply them. init attaches an editor and fills the
 * controls; from then on their signals write each change back and mark the page dirty. Ignore is
 * on while code fills the controls, so that filling is not taken for editing. The event filter
 * sees keys and composed text before the fields do and keeps out what the meta data cannot hold.
 * HandleTextWinClosing must be called before an editor goes away, since win is a plain pointer to
 * it.
 */
#include "windows/editor/MetaDataWin.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "model/MetaDataInfo.h"
#include "ui/SpellHighlighter.h"
#include "ui/controls/ShowHelpBtn.h"
#include "windows/editor/KeywordAutoFill.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTextCursor>

namespace {

const QString kTitle = QStringLiteral("Keywords");

// The desktop's small system font: one point below the application's.
QFont SmallSystemFont(const QFont& system)
{
    // A font set in pixels reports a point size of -1 and is left alone. Otherwise 12 becomes 11,
    // and 7.5 stops at the floor of 7.
    QFont small = system;
    if (small.pointSizeF() > 0)
        small.setPointSizeF(std::max(small.pointSizeF() - 1, 7.0));
    return small;
}

// Makes either field with the settings they share. The object name also picks the accessible name:
// anything but "KeyWdFld" is announced as the description.
template <typename Field> Field* MakeField(QWidget* parent, const QString& helpTag, const QString& name)
{
    auto* field = new Field(parent);
    field->setObjectName(name);
    field->setAccessibleName(
        name == QStringLiteral("KeyWdFld") ? QStringLiteral("Keywords") : QStringLiteral("Description"));
    field->setToolTip(helpTag);
    // Tab moves on to the next control and does not put a tab character into the text.
    field->setTabChangesFocus(true);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setFont(SmallSystemFont(field->font()));
    return field;
}

// Keys that never reach the fields' key handlers: modifiers alone, focus moves, and the
// command keys, which serve the Edit commands (Cut, Paste, Undo...) rather than typing.
bool PassesUnhandled(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return true;
    default:
        // Edits made by such commands are not lost: they change the text, and textChanged writes
        // them back.
        return key.modifiers().testFlag(Qt::ControlModifier);
    }
}

} // namespace

MetaDataWin::MetaDataWin(
    UserPrompts& prompts, const QString& helpID, GlossaryExpansion::Lookup glossary, MenusHost* help, QWidget* parent)
    : WinCheckWin(QStringLiteral("MetaDataWin"), parent)
    , pPrompts(prompts)
{
    // A floating palette: above the document windows, a close box, no minimise or maximise.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window destroys itself once closed, so a pointer to it must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kTitle);
    // Controls come before connections, because ConnectControls uses the pointers set here.
    BuildControls(helpID, std::move(glossary), help);
    ConnectControls();
    setFixedSize(277, 323);
}

// Each control is made under a parent widget, which Qt deletes along with its children. Positions
// are fixed and fit the fixed window size set in the constructor.
void MetaDataWin::BuildControls(const QString& helpID, GlossaryExpansion::Lookup glossary, MenusHost* help)
{
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* keywordsLabel = new QLabel(kTitle, central);
    keywordsLabel->setGeometry(23, 14, 72, 20);

    AutoFillBtn = new QPushButton(QStringLiteral("Auto"), central);
    AutoFillBtn->setObjectName(QStringLiteral("AutoFillBtn"));
    AutoFillBtn->setFont(SmallSystemFont(AutoFillBtn->font()));
    AutoFillBtn->setToolTip(QStringLiteral("Fill the keywords from the words of the saved page"));
    AutoFillBtn->setGeometry(98, 15, 52, 20);

    HelpBtn = new ShowHelpBtn(help, central);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setFocusPolicy(Qt::NoFocus);
    HelpBtn->HelpID = helpID;
    HelpBtn->WinHelp = helpID;
    HelpBtn->setGeometry(235, 10, 24, 24);

    KeyWdFld = MakeField<QPlainTextEdit>(central,
        QStringLiteral("Keywords that will be included for each HTML page (OPTIONAL)"), QStringLiteral("KeyWdFld"));
    KeyWdFld->setGeometry(22, 46, 237, 101);
    new SpellHighlighter(KeyWdFld->document());
    keywordsLabel->setBuddy(KeyWdFld);

    auto* descriptionLabel = new QLabel(QStringLiteral("Description"), central);
    descriptionLabel->setGeometry(22, 159, 237, 20);

    DescFld = MakeField<PlaceholderAwareGlossaryTextArea>(central,
        QStringLiteral("A description that will be included in each HTML page (OPTIONAL)"), QStringLiteral("DescFld"));
    DescFld->init(std::move(glossary));
    DescFld->setGeometry(22, 191, 237, 48);
    new SpellHighlighter(DescFld->document());
    descriptionLabel->setBuddy(DescFld);

    // The canvas makes the three radio buttons one group; its children are placed in its own
    // coordinates.
    auto* canvas = new QWidget(central);
    canvas->setObjectName(QStringLiteral("Canvas1"));
    canvas->setGeometry(22, 251, 235, 58);
    auto* indexingLabel = new QLabel(QStringLiteral("Indexing:"), canvas);
    indexingLabel->setGeometry(5, 0, 170, 20);

    // The group only manages which button is checked; the buttons themselves belong to the canvas.
    pIndexGroup = new QButtonGroup(this);
    struct Button {
        int index;
        const char16_t* caption;
        int left;
        int width;
    };
    // Listed from left to right as on screen. The index is the value stored in Indexing and
    // doubles as the button's id in the group and its place in IndexBtn, so the three must stay
    // the same.
    for (const Button& b :
        { Button { 2, u"None", 5, 59 }, Button { 1, u"Keywords", 76, 87 }, Button { 0, u"N/A", 175, 52 } }) {
        auto* button = new QRadioButton(QString::fromUtf16(b.caption), canvas);
        button->setObjectName(QStringLiteral("IndexBtn%1").arg(b.index));
        button->setGeometry(b.left, 32, b.width, 20);
        pIndexGroup->addButton(button, b.index);
        IndexBtn[b.index] = button;
    }

    // Starts at the keywords and follows the screen downwards; the Auto button comes last although
    // it stands at the top. The help button takes no focus and is left out.
    setTabOrder(KeyWdFld, DescFld);
    setTabOrder(DescFld, IndexBtn[2]);
    setTabOrder(IndexBtn[2], IndexBtn[1]);
    setTabOrder(IndexBtn[1], IndexBtn[0]);
    setTabOrder(IndexBtn[0], AutoFillBtn);
}

// The filter lets this window see the fields' events first; the signals then report what did
// change, by whatever route.
void MetaDataWin::ConnectControls()
{
    KeyWdFld->installEventFilter(this);
    DescFld->installEventFilter(this);
    connect(KeyWdFld, &QPlainTextEdit::textChanged, this, [this] {
        if (Ignore)
            return;
        SetKeyWords();
        // Keywords pasted, dropped or cut are changes too, not only typed ones.
        MakeDirty(true);
    });
    connect(DescFld, &QPlainTextEdit::textChanged, this, [this] {
        if (!Ignore)
            SetDescription();
    });
    // idClicked comes from clicks and not from setChecked, so selecting a button in code writes
    // nothing back.
    connect(pIndexGroup, &QButtonGroup::idClicked, this, &MetaDataWin::IndexBtn_Action);
    connect(AutoFillBtn, &QPushButton::clicked, this, &MetaDataWin::AutoFillKeyWords);
}

// Can be called again to switch to another editor. A null editor changes nothing, and one without
// meta data is attached but leaves the controls as they are.
void MetaDataWin::init(PageMetaDataHost* editor)
{
    if (editor == nullptr)
        return;
    win = editor;
    MetaDataInfo* meta = editor->Meta();
    if (meta == nullptr)
        return;
    // Without this the setPlainText calls below would write back to the page and mark it dirty
    // just for being shown.
    Ignore = true;

    // Editor titles read "id: name"; the text between the first two colons is shown, its
    // leading blank included. The index page's title has no colon.
    const QString name = Text::NthField(editor->Title(), QStringLiteral(":"), 2);
    // "12: Intro" gives " Intro", so the title has two blanks after its colon; "12: Intro: more"
    // gives the same.
    setWindowTitle(name.isEmpty() ? kTitle : kTitle + QStringLiteral(": ") + name);

    // A field whose text already matches keeps its caret.
    if (!Text::Equals(KeyWdFld->toPlainText(), meta->Keywords))
        KeyWdFld->setPlainText(meta->Keywords);
    if (!meta->Description.isEmpty()) {
        if (!Text::Equals(DescFld->toPlainText(), meta->Description))
            DescFld->setPlainText(meta->Description);
    } else if (const std::optional<QString> pageName = editor->PageDisplayName()) {
        // Shown only; it reaches the meta data when the field is next written back.
        DescFld->setPlainText(*pageName);
    }
    SelectIndexing(meta->Indexing);
    Ignore = false;
}

// Closing an editor other than the attached one is ignored. For the attached one the fields are
// written back first, then emptied and detached.
void MetaDataWin::HandleTextWinClosing(PageMetaDataHost* editor)
{
    if (win == nullptr || editor != win)
        return;
    SetKeyWords();
    // Has to run before Ignore goes on, because SetDescription does nothing while it is set.
    SetDescription();
    // Keeps the clearing below from wiping the meta data just written. It stays on with no editor
    // attached, until init switches it off.
    Ignore = true;
    KeyWdFld->clear();
    DescFld->clear();
    SelectIndexing(MetaDataInfo::IndexingNA);
    setWindowTitle(kTitle);
    win = nullptr;
}

void MetaDataWin::SelectIndexing(qint32 indexing)
{
    // Tested before use as an array index, as the value comes from the page.
    if (indexing >= 0 && indexing < 3) {
        IndexBtn[indexing]->setChecked(true);
        return;
    }
    // A hand-edited page may hold another value: it is kept, and no button claims it.
    pIndexGroup->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for this loop and then restored.
    for (QRadioButton* button : IndexBtn)
        button->setChecked(false);
    pIndexGroup->setExclusive(true);
}

void MetaDataWin::SetKeyWords()
{
    if (win == nullptr || win->Meta() == nullptr)
        return;
    // Quotes are removed from the stored copy only: pasted text reading say "hi" is stored as say
    // hi, while the field still shows the quotes. Unlike SetDescription, this does not mark the
    // page dirty; the caller does.
    win->Meta()->Keywords = KeyWdFld->toPlainText().remove(u'"');
}

void MetaDataWin::SetDescription()
{
    if (win == nullptr || Ignore || win->Meta() == nullptr)
        return;
    win->Meta()->Description = DescFld->toPlainText().remove(u'"');
    MakeDirty(true);
}

// Can only set the mark: with false, or with no editor attached, nothing happens.
void MetaDataWin::MakeDirty(bool flag)
{
    if (flag && win != nullptr)
        win->MetaDirty(true);
}

void MetaDataWin::IndexBtn_Action(int index)
{
    if (Ignore || win == nullptr || win->Meta() == nullptr)
        return;
    // The button's id is the indexing value, so it is stored without conversion.
    win->Meta()->Indexing = index;
    win->MetaDirty(true);
}

// True swallows the key, false lets the field have it. Refused keys are tested before those passed
// through, so Ctrl+Return in the keywords is refused and not taken for a command.
bool MetaDataWin::FieldKeyDown(QPlainTextEdit* field, const QKeyEvent& key)
{
    const bool lineEnd = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Keywords are one line, with or without a modifier held.
    const bool refused = key.text() == QStringLiteral("\"") || (field == KeyWdFld && lineEnd);
    if (!refused && PassesUnhandled(key))
        return false;
    // With no page attached typing is swallowed without a beep, as there is nowhere to store it.
    if (win == nullptr)
        return true;
    if (refused) {
        pPrompts.Beep();
        return true;
    }
    MakeDirty(true);
    return false;
}

// Composed text arrives as an input method event and not as a key press, so it needs the same
// rules applied here. A commit of a"b is replaced by one of ab, with a beep.
bool MetaDataWin::FieldInputMethod(QPlainTextEdit* field, const QInputMethodEvent& event)
{
    const QString committed = event.commitString();
    // An event that commits nothing only updates the composition on display.
    if (committed.isEmpty())
        return false;
    QString kept = committed;
    if (win != nullptr) {
        kept.remove(u'"');
        // Keywords are one line.
        if (field == KeyWdFld) {
            kept.remove(u'\r');
            kept.remove(u'\n');
        }
    } else {
        // Without a page attached nothing may be entered, so the whole commit is dropped.
        kept.clear();
    }
    if (kept == committed) {
        MakeDirty(true);
        return false;
    }
    if (win != nullptr)
        pPrompts.Beep();
    // The composition still ends: the field gets the event with what is kept of the text. With
    // nothing kept the field's text stays as it was, which writes nothing back.
    QInputMethodEvent allowed(event.preeditString(), event.attributes());
    allowed.setCommitString(kept, event.replacementStart(), event.replacementLength());
    // The previous value comes back when this leaves scope, and an Ignore that was already on
    // stays on.
    const QScopedValueRollback ignoring(Ignore, Ignore || kept.isEmpty());
    // This event passes through the filter again. Its text is now acceptable or empty, so the
    // second pass returns false and the field receives it; the page is marked dirty on that pass.
    // The original event is then swallowed.
    QCoreApplication::sendEvent(field, &allowed);
    return true;
}

bool MetaDataWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == KeyWdFld || watched == DescFld) {
        auto* field = static_cast<QPlainTextEdit*>(watched);
        if (event->type() == QEvent::KeyPress)
            return FieldKeyDown(field, *static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::InputMethod)
            return FieldInputMethod(field, *static_cast<QInputMethodEvent*>(event));
    }
    // All other events, and those of other objects, follow the base class.
    return WinCheckWin::eventFilter(watched, event);
}

// Puts words drawn from the rendered page ahead of the existing keywords and switches indexing to
// keywords. It needs an attached editor with a book.
void MetaDataWin::AutoFillKeyWords()
{
    if (win == nullptr)
        return;
    const std::shared_ptr<BookSettings> book = win->CurrentBook();
    if (!book) {
        pPrompts.Beep();
        return;
    }
    const QString html = win->RenderPageForKeywords(*book);
    const KeywordAutoFill::Rules rules = KeywordAutoFill::Rules::Of(*book);
    // An exclusion file that cannot be opened costs its exclusions, not the keywords.
    if (rules.exclusionsUnreadable)
        pPrompts.Beep();
    const QStringList keywords = KeywordAutoFill::KeywordsOfPage(html, rules);
    // Finding no words leaves both the field and the indexing choice untouched.
    if (keywords.isEmpty())
        return;

    QTextCursor start(KeyWdFld->document());
    start.movePosition(QTextCursor::Start);
    // Moving the cursor also drops any selection, which the insertion would otherwise replace.
    KeyWdFld->setTextCursor(start);
    const QString words = keywords.join(u' ');
    // With "old" in the field and the words "a b" the result is "a b old"; an empty field gets no
    // trailing blank. The insertion fires textChanged, which stores the keywords.
    KeyWdFld->insertPlainText(KeyWdFld->document()->isEmpty() ? words : words + u' ');

    IndexBtn[MetaDataInfo::IndexingKeywords]->setChecked(true);
    // setChecked does not trigger idClicked, so the action is called directly to store the value.
    IndexBtn_Action(MetaDataInfo::IndexingKeywords);
    MakeDirty(true);
}

void MetaDataWin::closeEvent(QCloseEvent* event)
{
    // Sent while the window still exists, ahead of the base class's handling and the deletion that
    // follows closing.
    Q_EMIT Closed();
    WinCheckWin::closeEvent(event);
}
