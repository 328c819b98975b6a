/*
 * Runs a resizable window for a name and a text and builds a new GlossaryEntry from them. init
 * calls Prepare, blocks in exec and returns result, which stays null unless btns_HandleOKPress
 * accepts the input. Every text change updates the OK button, and every resize lays the controls
 * out again. Prepare sets the editing state but never clears it, so a dialog serves one item.
 */
#include "windows/library/HTMLEditDlg.h"

#include "foundation/UserPrompts.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "ui/LibrariesHost.h"
#include "ui/SpellHighlighter.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/library/LibraryEntryKeys.h"
#include "windows/library/LibraryEntryRules.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString kSnippetHelpTopic = QStringLiteral("HTML Snippet Library");
constexpr int kSnippetEditWidth = 332;
constexpr int kSnippetEditHeight = 342;

} // namespace

HTMLEditDlg::HTMLEditDlg(LibraryEditorHosts hosts, QWidget* parent)
    : ModalTypeWindow(parent)
    , pHosts(hosts)
{
    setObjectName(QStringLiteral("HTMLEditDlg"));
    setWindowTitle(QStringLiteral("HTML snippet item"));
    // Unlike the glossary editor, this window asks for a close box. Closing it sets no result, so
    // init returns null as after Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    const char* captions[2] = { "HTML snippet name", "HTML snippet text" };
    const int tops[2] = { 14, 80 };
    for (int index = 0; index < 2; ++index) {
        pLabels[index] = new QLabel(QString::fromLatin1(captions[index]), this);
        pLabels[index]->setGeometry(20, tops[index], 283, 20);
    }
    pName = new UndoableEditfield(this);
    pName->setObjectName(QStringLiteral("ef0"));
    pName->setAccessibleName(pLabels[0]->text());
    pName->CheckSpelling();
    pLabels[0]->setBuddy(pName);
    pText = new QPlainTextEdit(this);
    pText->setObjectName(QStringLiteral("ef1"));
    pText->setAccessibleName(pLabels[1]->text());
    pText->setTabChangesFocus(true);
    pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Typed keys of the text field go through eventFilter, while the name field calls ef_KeyDown
    // from its own hook.
    pText->installEventFilter(this);
    new SpellHighlighter(pText->document());
    pLabels[1]->setBuddy(pText);
    pBtns = new OKCancelCC(this);
    pHelpBtn = new ShowHelpBtn(hosts.style.help, this);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setFocusPolicy(Qt::NoFocus);
    pHelpBtn->HelpID = kSnippetHelpTopic;
    pHelpBtn->WinHelp = kSnippetHelpTopic;
    SetCancelButton(pBtns->CancelBtn());

    setTabOrder(pName, pText);
    setTabOrder(pText, pBtns);

    pName->OnKeyDown = [this](const QString& key) { return ef_KeyDown(key); };
    connect(pName, &QLineEdit::textChanged, this, [this] { ef_TextChange(); });
    connect(pText, &QPlainTextEdit::textChanged, this, [this] { ef_TextChange(); });
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { btns_HandleOKPress(); });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] {
        result.reset();
        reject();
    });

    // The height can grow from 342 to 600 but never shrink below the starting size; the width may
    // go from 64 to 600.
    setMinimumSize(64, kSnippetEditHeight);
    setMaximumSize(600, 600);
    resize(kSnippetEditWidth, kSnippetEditHeight);
    PlaceControls();
}

std::shared_ptr<DictionaryItemInterface> HTMLEditDlg::init(const std::shared_ptr<DictionaryItemInterface>& item)
{
    return init(item, LibrarySets::kHTMLSnippets);
}

std::shared_ptr<DictionaryItemInterface> HTMLEditDlg::init(
    const std::shared_ptr<DictionaryItemInterface>& item, const QString& /*kind*/)
{
    Prepare(item);
    exec();
    return result;
}

// An item that is null or not a GlossaryEntry leaves the fields empty and isEditing false. The
// name is remembered because the check on OK must tell an unchanged name from one taken by another
// snippet.
void HTMLEditDlg::Prepare(const std::shared_ptr<DictionaryItemInterface>& item)
{
    if (const auto entry = std::dynamic_pointer_cast<GlossaryEntry>(item)) {
        isEditing = true;
        pOriginalName = entry->KeyName();
        pName->setText(entry->KeyName());
        pText->setPlainText(entry->FullText());
        pText->moveCursor(QTextCursor::End);
    }
    // Sets the OK button for a new snippet too, where no field has changed and no signal has come.
    ef_TextChange();
    pName->setFocus();
}

// Blanks are allowed in both fields, hence the false.
bool HTMLEditDlg::ef_KeyDown(const QString& key)
{
    return LibraryEntryKeys::HandleKey(key, false, pHosts.style.prompts, *pBtns);
}

void HTMLEditDlg::ef_TextChange() { pBtns->EnableOKBtn(!pName->text().isEmpty() && !pText->toPlainText().isEmpty()); }

// A refused name leaves the window open with its input. Otherwise the entry is built and the
// libraries stamped before the dialog ends, so both are done when init returns.
void HTMLEditDlg::btns_HandleOKPress()
{
    const QString name = pName->text();
    // Held for the whole check, because the dictionary passed on is a member of this store. A null
    // library means no name counts as taken.
    const std::shared_ptr<const LibraryStore> library = pHosts.libraries.Library();
    if (const auto refusal = LibraryEntryRules::OKRefusal(LibraryEntryRules::Kind::Snippet, name, isEditing,
            pOriginalName, library ? &library->HTMLEntriesDict : nullptr)) {
        pHosts.style.prompts.myAlert(refusal->message, refusal->beep);
        return;
    }
    result = std::make_shared<GlossaryEntry>(name, pText->toPlainText());
    pHosts.libraries.StampStyleSave();
    done(QDialog::Accepted);
}

// A used-up key never reaches the text field, so pressing OK from there adds no line break. Ctrl
// combinations go past the filter and keep their usual effect.
bool HTMLEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pText && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (!press->modifiers().testFlag(Qt::ControlModifier) && ef_KeyDown(KeyCodes::KeyString(*press)))
            return true;
    }
    return ModalTypeWindow::eventFilter(watched, event);
}

void HTMLEditDlg::resizeEvent(QResizeEvent* event)
{
    ModalTypeWindow::resizeEvent(event);
    PlaceControls();
}

// At the starting size of 332 by 342 the name is 292 wide and the text 173 high, ending at 285,
// which leaves 12 above the buttons at 297. The minimum height keeps the text from getting lower
// than that.
void HTMLEditDlg::PlaceControls()
{
    const int w = width();
    const int h = height();
    pName->setGeometry(20, 46, w - 40, 22);
    pText->setGeometry(20, 112, w - 40, h - 169);
    pBtns->setGeometry(0, h - 45, w, 40);
    pHelpBtn->setGeometry(20, h - 35, 24, 24);
}
