/*
 * Runs the key-and-text editor window and turns what was entered into a new GlossaryEntry. init
 * calls Prepare to fill the fields, blocks in exec and returns result, which only an accepted OK
 * press sets. Signals from the fields, the check boxes and the style pane keep the OK button and
 * the working style up to date while the window is open. That working style is the shared state:
 * Prepare, ShowStyles and the pane's signals write it, and OK hands it to the entry if "Define
 * Style" is checked. Each dialog serves one item, since Prepare sets the editing state but never
 * clears it.
 */
#include "windows/library/GlossaryEditDlg.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/FontFamilies.h"
#include "ui/GlossaryHost.h"
#include "ui/LibrariesHost.h"
#include "ui/SpellHighlighter.h"
#include "ui/StyleTargetHost.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/UndoableEditfield.h"
#include "windows/library/LibraryEntryKeys.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString kGlossaryHelp = QStringLiteral("Glossary Library");
const QString kPlaceholderHelp = QStringLiteral("Placeholder library");
// The distances of the bottom-locked controls from the window's bottom edge.
constexpr int kGlossaryButtonsFromBottom = 45;
constexpr int kHelpFromBottom = 35;
constexpr int kGlossaryEditWidth = 332;

QCheckBox* SmallCheckBox(const QString& caption, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setFont(FontFamilies::SmallSystem());
    return box;
}

} // namespace

GlossaryEditDlg::GlossaryEditDlg(LibraryEditorHosts hosts, QWidget* parent)
    : ModalTypeWindow(parent)
    , pHosts(hosts)
{
    setObjectName(QStringLiteral("GlossaryEditDlg"));
    setWindowTitle(QStringLiteral("Glossary Item"));
    // CustomizeWindowHint drops the default title bar buttons and only the title is asked for
    // again, so this window shows no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    const char* captions[2] = { "Abbreviation", "Full text" };
    const int tops[2] = { 14, 80 };
    for (int index = 0; index < 2; ++index) {
        pLabels[index] = new QLabel(QString::fromLatin1(captions[index]), this);
        pLabels[index]->setGeometry(20, tops[index], 283, 20);
    }
    pKey = new UndoableEditfield(this);
    pKey->setObjectName(QStringLiteral("ef0"));
    pKey->setGeometry(20, 46, 292, 22);
    pKey->CheckSpelling();
    pLabels[0]->setBuddy(pKey);
    pText = new QPlainTextEdit(this);
    pText->setObjectName(QStringLiteral("ef1"));
    pText->setGeometry(20, 112, 292, 73);
    pText->setTabChangesFocus(true);
    pText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The plain text field has no OnKeyDown hook like the key field's, so its keys reach
    // ef_KeyDown through eventFilter.
    pText->installEventFilter(this);
    new SpellHighlighter(pText->document());
    pLabels[1]->setBuddy(pText);

    pFormatCheck = SmallCheckBox(QStringLiteral("Define Style"), QStringLiteral("FormatCheck"), this);
    pFormatCheck->setGeometry(30, 193, 85, 18);
    pFormatCheck->setToolTip(QStringLiteral(
        "Check to define style characteristics, or leave unchecked to use default text characteristics"));
    pStyles = new StyleEditorCC(hosts.style, this);
    pStyles->setGeometry(0, 214, kGlossaryEditWidth, 97);
    pStyles->hide();
    pBaseFontChk = SmallCheckBox(QStringLiteral("Use base font"), QStringLiteral("BaseFontChk"), this);
    pBaseFontChk->setGeometry(217, 256, 95, 20);
    pBaseFontChk->hide();
    pDefaultSizeCheck = SmallCheckBox(QStringLiteral("Use base size"), QStringLiteral("DefaultSizeCheck"), this);
    pDefaultSizeCheck->setGeometry(217, 280, 95, 20);
    pDefaultSizeCheck->hide();
    pBtns = new OKCancelCC(this);
    pHelpBtn = new ShowHelpBtn(hosts.style.help, this);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setFocusPolicy(Qt::NoFocus);
    pHelpBtn->HelpID = kGlossaryHelp;
    pHelpBtn->WinHelp = kGlossaryHelp;
    SetCancelButton(pBtns->CancelBtn());

    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back. The help button takes no focus and is left out.
    setTabOrder(pKey, pText);
    setTabOrder(pText, pFormatCheck);
    setTabOrder(pFormatCheck, pStyles);
    setTabOrder(pStyles, pBaseFontChk);
    setTabOrder(pBaseFontChk, pDefaultSizeCheck);
    setTabOrder(pDefaultSizeCheck, pBtns);

    // Passing true refuses blanks in the key; eventFilter passes false, so the full text may hold
    // them.
    pKey->OnKeyDown = [this](const QString& key) { return ef_KeyDown(key, true); };
    connect(pKey, &QLineEdit::textChanged, this, [this] { ef_TextChange(); });
    connect(pText, &QPlainTextEdit::textChanged, this, [this] { ef_TextChange(); });
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { btns_HandleOKPress(); });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] {
        result.reset();
        reject();
    });
    connect(pFormatCheck, &QCheckBox::toggled, this, [this](bool checked) { FormatCheck_Action(checked); });
    connect(pDefaultSizeCheck, &QCheckBox::toggled, this, [this] { DefaultSizeCheck_Action(); });
    connect(pBaseFontChk, &QCheckBox::toggled, this, [this] { BaseFontChk_Action(); });
    // The pane writes into the object it holds, which after the camera is no longer the style
    // edited here: every change it reports is copied over.
    connect(pStyles, &StyleEditorCC::BoldBtnPressed, this, [this](bool value) {
        if (style)
            style->Bold = value;
    });
    connect(pStyles, &StyleEditorCC::ItalicBtnPressed, this, [this](bool value) {
        if (style)
            style->Italic = value;
    });
    connect(pStyles, &StyleEditorCC::UnderlineBtnPressed, this, [this](bool value) {
        if (style)
            style->Underline = value;
    });
    connect(pStyles, &StyleEditorCC::ColorChanged, this, [this](Color color) {
        if (style)
            style->FontColor = color;
    });
    connect(pStyles, &StyleEditorCC::FontChanged, this, [this](const QString& name) {
        if (style)
            style->FontName = name;
    });
    connect(pStyles, &StyleEditorCC::SizeChanged, this, [this](qint32 size) {
        if (style)
            style->Size = size;
    });
    // The camera hands over another style object. Its values are copied into the working style, so
    // the pointer that OK stores stays the same.
    connect(pStyles, &StyleEditorCC::CameraClicked, this,
        [this](const std::shared_ptr<StyleDef>& taken) { styles_CameraClicked(taken); });

    // A hidden window gets its resize event only when it is shown, so the bottom controls are
    // placed by hand here.
    setFixedSize(kGlossaryEditWidth, kShortHeight);
    PlaceBottomControls();
}

// Never yields Snippet. An empty type, as before Prepare has run, counts as the glossary.
LibraryEntryRules::Kind GlossaryEditDlg::Kind() const
{
    return Text::Equals(type, LibrarySets::kPlaceholder) ? LibraryEntryRules::Kind::Placeholder
                                                         : LibraryEntryRules::Kind::Glossary;
}

std::shared_ptr<DictionaryItemInterface> GlossaryEditDlg::init(const std::shared_ptr<DictionaryItemInterface>& item)
{
    return init(item, LibrarySets::kGlossary);
}

// The return code of exec is ignored: result is still null unless OK was accepted, so leaving the
// window in another way gives the caller null.
std::shared_ptr<DictionaryItemInterface> GlossaryEditDlg::init(
    const std::shared_ptr<DictionaryItemInterface>& item, const QString& itemType)
{
    Prepare(item, itemType);
    exec();
    return result;
}

void GlossaryEditDlg::Prepare(const std::shared_ptr<DictionaryItemInterface>& item, const QString& itemType)
{
    type = itemType;
    const bool placeholder = Kind() == LibraryEntryRules::Kind::Placeholder;
    setWindowTitle(placeholder ? QStringLiteral("Placeholder item") : QStringLiteral("Glossary Item"));
    pLabels[0]->setText(placeholder ? QStringLiteral("Placeholder name") : QStringLiteral("Abbreviation"));
    pLabels[1]->setText(placeholder ? QStringLiteral("Placeholder text") : QStringLiteral("Full text"));
    pKey->setAccessibleName(pLabels[0]->text());
    pText->setAccessibleName(pLabels[1]->text());
    pHelpBtn->HelpID = placeholder ? kPlaceholderHelp : kGlossaryHelp;
    pHelpBtn->WinHelp = pHelpBtn->HelpID;
    // Has to come before the item is read: hiding the pane also drops the working style, which
    // would lose the copy made below.
    ShowStyles(false);

    // A null item, or one that is not a GlossaryEntry, fails the cast and leaves the dialog in its
    // state for a new entry, with isEditing false and no original key.
    if (const auto entry = std::dynamic_pointer_cast<GlossaryEntry>(item)) {
        isEditing = true;
        OrigItem = item;
        pKey->setText(entry->abbrev());
        pText->setPlainText(entry->FullText());
        pText->moveCursor(QTextCursor::End);
        if (entry->Style) {
            // A copy keeps the given entry unchanged while the pane writes into the style. It must
            // exist before the box is checked below, because the box's handler would otherwise
            // start from a blank StyleDef and the entry's own style would not show.
            style = std::make_shared<StyleDef>(*entry->Style);
            style->Alignment = entry->Style->Alignment;
            style->StyleName = entry->Style->StyleName;
            // Checking the box opens the pane on this copy.
            pFormatCheck->setChecked(true);
        } else {
            // Used only when the writer switches "Define Style" on.
            style = std::make_shared<StyleDef>(Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString()),
                Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0));
        }
    }
    // Needed for a new entry: its fields have not changed, so no signal has set the OK button yet.
    ef_TextChange();
    pKey->setFocus();
}

// Showing creates a style if there is none, loads it into the pane and grows the window; hiding
// shrinks the window and releases the style. Unchecking "Define Style" and checking it again
// therefore starts from a new StyleDef, not from the earlier choices.
void GlossaryEditDlg::ShowStyles(bool show)
{
    pStyles->setVisible(show);
    pDefaultSizeCheck->setVisible(show);
    pBaseFontChk->setVisible(show);
    if (!show) {
        setFixedSize(kGlossaryEditWidth, kShortHeight);
        style.reset();
        return;
    }
    if (!style)
        style = std::make_shared<StyleDef>();
    // Size 0 is taken as "not set yet", and then size and font name are both replaced by the
    // preferences. A style with size 12 keeps its own font; one with size 0 loses any font name it
    // had.
    if (style->Size == 0) {
        style->Size = Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0);
        style->FontName = Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString());
    }
    StyleTargetHost* target = pHosts.style.target;
    pStyles->init(style, target != nullptr && target->HasPageEditor());
    setFixedSize(kGlossaryEditWidth, kTallHeight);
    {
        // The toggled signal comes only when a box really changes. Blocking it and calling both
        // handlers below makes each run once in either case, so the menus are enabled or disabled
        // to match this style.
        const QSignalBlocker sizeBlock(pDefaultSizeCheck);
        const QSignalBlocker fontBlock(pBaseFontChk);
        pDefaultSizeCheck->setChecked(style->UseBaseSize);
        pBaseFontChk->setChecked(style->UseBaseFont);
    }
    // Setting a box runs its handler, changed or not.
    DefaultSizeCheck_Action();
    BaseFontChk_Action();
}

void GlossaryEditDlg::FormatCheck_Action(bool checked)
{
    if (!style)
        style = std::make_shared<StyleDef>();
    ShowStyles(checked);
}

// Only the flag and the menu change here. The size in the style is kept, so it is still there when
// the box is unchecked again.
void GlossaryEditDlg::DefaultSizeCheck_Action()
{
    const bool checked = pDefaultSizeCheck->isChecked();
    pStyles->SizePop()->setEnabled(!checked);
    if (style)
        style->UseBaseSize = checked;
}

void GlossaryEditDlg::BaseFontChk_Action()
{
    const bool checked = pBaseFontChk->isChecked();
    pStyles->FontMenu()->setEnabled(!checked);
    if (style)
        style->UseBaseFont = checked;
}

// Copies the look only: alignment, style name and the two base flags of the working style stay as
// they were.
void GlossaryEditDlg::styles_CameraClicked(const std::shared_ptr<StyleDef>& taken)
{
    if (!style || !taken)
        return;
    style->Bold = taken->Bold;
    style->Italic = taken->Italic;
    style->Underline = taken->Underline;
    style->FontName = taken->FontName;
    style->Size = taken->Size;
    style->FontColor = taken->FontColor;
}

bool GlossaryEditDlg::ef_KeyDown(const QString& key, bool keyField)
{
    return LibraryEntryKeys::HandleKey(key, keyField, pHosts.style.prompts, *pBtns);
}

// Only emptiness is tested, without trimming, so a full text of one blank is enough beside a
// filled key.
void GlossaryEditDlg::ef_TextChange()
{
    pBtns->EnableOKBtn(!pKey->text().isEmpty() && !pText->toPlainText().isEmpty());
}

// Checks the key first, and a refusal returns with the window open and the input intact. After
// that nothing stops the acceptance: the entry is built, the window hidden, the glossary entry
// stored and the dialog ended.
void GlossaryEditDlg::btns_HandleOKPress()
{
    const QString key = pKey->text();
    const LibraryEntryRules::Kind kind = Kind();
    const bool placeholder = kind == LibraryEntryRules::Kind::Placeholder;
    // This local pointer keeps the store alive while dictionary points into it. Without a library
    // the dictionary is null and the check for duplicates is skipped.
    const std::shared_ptr<const LibraryStore> library = pHosts.libraries.Library();
    const LibraryStore::EntryDict* dictionary
        = library ? (placeholder ? &library->PlaceholderDict : &library->GlossaryDict) : nullptr;
    // Empty for a new entry. When editing, it lets the check accept an unchanged key and tells the
    // glossary host which key the entry had before.
    const QString originalKey = OrigItem ? OrigItem->KeyName() : QString();
    if (const auto refusal = LibraryEntryRules::OKRefusal(kind, key, isEditing, originalKey, dictionary)) {
        pHosts.style.prompts.myAlert(refusal->message, refusal->beep);
        return;
    }
    if (placeholder)
        pHosts.libraries.StampStyleSave();
    result = std::make_shared<GlossaryEntry>(key, pText->toPlainText());
    // The check box decides, not the pointer: an edited entry without a style has a working style
    // made from the preferences, and it must not reach the result while the box is unchecked. The
    // style is shared with the entry, not copied.
    result->Style = pFormatCheck->isChecked() ? style : nullptr;
    // Hidden before storing, so that a failure message appears without the editor behind it. Such
    // a failure does not undo the acceptance; the caller still gets the new entry.
    hide();
    if (!placeholder && pHosts.glossary != nullptr && !pHosts.glossary->StoreGlossaryEntry(result, originalKey))
        pHosts.style.prompts.myAlert(QStringLiteral("There was a problem saving changes to the glossary set."), false);
    done(QDialog::Accepted);
}

// Returning true keeps the key from the text field, so a key that presses OK adds no line break.
// Keys held with Ctrl skip the filter and reach the field as usual, which keeps shortcuts such as
// copy and paste working.
bool GlossaryEditDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pText && event->type() == QEvent::KeyPress) {
        const auto* press = static_cast<QKeyEvent*>(event);
        if (!press->modifiers().testFlag(Qt::ControlModifier) && ef_KeyDown(KeyCodes::KeyString(*press), false))
            return true;
    }
    return ModalTypeWindow::eventFilter(watched, event);
}

void GlossaryEditDlg::resizeEvent(QResizeEvent* event)
{
    ModalTypeWindow::resizeEvent(event);
    PlaceBottomControls();
}

// Measured from the current height: at 258 the buttons start at 213 and the help button at 223, at
// 351 they start at 306 and 316, which makes room for the style pane.
void GlossaryEditDlg::PlaceBottomControls()
{
    pBtns->setGeometry(0, height() - kGlossaryButtonsFromBottom, kGlossaryEditWidth, 40);
    pHelpBtn->setGeometry(20, height() - kHelpFromBottom, 24, 24);
}
