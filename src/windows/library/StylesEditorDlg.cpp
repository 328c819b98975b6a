/*
 * Runs the modal editor for one quick style, new or existing. init() fills the controls through
 * Prepare(), blocks in exec() and returns pResult, which the OK handler sets and Cancel clears. OK
 * builds a fresh StyleDef from what the controls show, so neither the item passed in nor the
 * pane's own object is the result. The caller receives the style; this code does not add it to the
 * library.
 */
#include "windows/library/StylesEditorDlg.h"

#include "foundation/UserPrompts.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/FontFamilies.h"
#include "ui/LibrariesHost.h"
#include "ui/StyleTargetHost.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/library/StyleNameRules.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

StylesEditorDlg::StylesEditorDlg(StyleEditorHosts hosts, LibrariesHost& libraries, QWidget* parent)
    : ModalTypeWindow(parent)
    , pHosts(hosts)
    , pLibraries(libraries)
{
    setObjectName(QStringLiteral("StylesEditorDlg"));
    setWindowTitle(QStringLiteral("Style Editor"));
    auto* label = new QLabel(QStringLiteral("Style name:"), this);
    ef = new QLineEdit(this);
    ef->setObjectName(QStringLiteral("ef"));
    ef->setAccessibleName(QStringLiteral("Style name"));
    label->setBuddy(ef);
    cc = new StyleEditorCC(hosts, this);
    pUseBaseFont = new QCheckBox(QStringLiteral("Use base font"), this);
    pUseBaseFont->setObjectName(QStringLiteral("UseBaseFontChk"));
    pUseBaseFont->setFont(FontFamilies::SmallSystem());
    pUseBaseSize = new QCheckBox(QStringLiteral("Use base size"), this);
    pUseBaseSize->setObjectName(QStringLiteral("UseBaseSizeCheck"));
    pUseBaseSize->setFont(FontFamilies::SmallSystem());
    btns = new OKCancelCC(this);
    btns->EnableOKBtn(true);
    auto* help = new ShowHelpBtn(hosts.help, this);
    help->setObjectName(QStringLiteral("HelpBtn"));
    help->HelpID = QStringLiteral("QuickStyle Library");
    help->WinHelp = help->HelpID;

    auto* checks = new QHBoxLayout;
    checks->setContentsMargins(20, 0, 20, 0);
    checks->addStretch();
    checks->addWidget(pUseBaseFont);
    checks->addWidget(pUseBaseSize);
    auto* bottom = new QHBoxLayout;
    bottom->setContentsMargins(14, 0, 0, 0);
    bottom->addWidget(help);
    bottom->addWidget(btns, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 14, 0, 6);
    layout->setSpacing(6);
    auto* name = new QVBoxLayout;
    name->setContentsMargins(20, 0, 8, 0);
    name->addWidget(label);
    name->addWidget(ef);
    layout->addLayout(name);
    layout->addWidget(cc);
    layout->addLayout(checks);
    layout->addLayout(bottom);
    // It ends through its buttons only, at one size.
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    // The width is fixed and 219 is the least height: a layout that asks for 240 gets 240, one
    // that asks for 200 gets 219.
    setFixedSize(344, qMax(219, sizeHint().height()));
    SetCancelButton(btns->CancelBtn());

    setTabOrder(ef, cc);
    setTabOrder(cc, pUseBaseFont);
    setTabOrder(pUseBaseFont, pUseBaseSize);

    // This tests the raw text, so a name of blanks alone enables OK; the OK handler refuses it
    // once trimming leaves it empty.
    connect(ef, &QLineEdit::textChanged, this, [this](const QString& text) { btns->EnableOKBtn(!text.isEmpty()); });
    // A base font or size makes the pane's own popup idle, so it is disabled while the box is
    // checked.
    connect(pUseBaseFont, &QCheckBox::toggled, this, [this](bool on) { cc->FontMenu()->setEnabled(!on); });
    connect(pUseBaseSize, &QCheckBox::toggled, this, [this](bool on) { cc->SizePop()->setEnabled(!on); });
    connect(btns, &OKCancelCC::HandleOKPress, this, [this] { btns_HandleOKPress(); });
    connect(btns, &OKCancelCC::HandleCancelPress, this, [this] {
        pResult.reset();
        reject();
    });
}

// A null item means a new style. An existing one has its name locked, because isEditing also turns
// off the test for a name already taken.
void StylesEditorDlg::Prepare(const std::shared_ptr<StyleDef>& item)
{
    const bool editorOpen = pHosts.target != nullptr && pHosts.target->HasPageEditor();
    if (item) {
        isEditing = true;
        // The pane edits a copy, so Cancel leaves the library's style untouched.
        auto copy = std::make_shared<StyleDef>(*item);
        copy->StyleName = item->StyleName;
        cc->init(copy, editorOpen);
        pUseBaseSize->setChecked(item->UseBaseSize);
        pUseBaseFont->setChecked(item->UseBaseFont);
        // toggled is raised only on a change. A box that already has the item's value raises
        // nothing, so the popups are set here as well.
        cc->SizePop()->setEnabled(!item->UseBaseSize);
        cc->FontMenu()->setEnabled(!item->UseBaseFont);
        ef->setText(item->KeyName());
        ef->setReadOnly(true);
        // Setting an empty name on an empty field raises no textChanged, so the button is set
        // directly.
        btns->EnableOKBtn(!ef->text().isEmpty());
        return;
    }
    // The constructor left OK enabled and no text change has come yet, so it is disabled until a
    // name is typed.
    btns->EnableOKBtn(false);
    // Without stored preferences the new style starts with an empty font name and size 0.
    cc->init(std::make_shared<StyleDef>(Preferences::StringValue(PreferenceKeys::kDefaultTextFont, QString()),
                 Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0)),
        editorOpen);
}

std::shared_ptr<StyleDef> StylesEditorDlg::init(const std::shared_ptr<StyleDef>& item)
{
    Prepare(item);
    exec();
    return pResult;
}

void StylesEditorDlg::btns_HandleOKPress()
{
    const QString typed = ef->text();
    const std::shared_ptr<const LibraryStore> library = pLibraries.Library();
    // With no library at hand, no name counts as taken. The lookup borrows the local pointer,
    // which is fine because it is used only during this call.
    const auto refusal = StyleNameRules::QuickStyleRefusal(typed, isEditing,
        [&library](const QString& name) { return library && library->GetQuickStyle(name) != nullptr; });
    // A refusal returns before accept(), so the dialog stays open with everything the writer
    // entered.
    if (refusal) {
        pHosts.prompts.myAlert(refusal->message, refusal->beep);
        return;
    }
    // Read from the controls and not from the pane's style. A disabled popup still gives its text,
    // so font and size are stored even when the base ones are used.
    auto style = std::make_shared<StyleDef>();
    style->FontName = cc->FontMenu()->currentText();
    // As in the pane, a fraction is dropped and text that is not a number gives 0.
    style->Size = qint32(cc->SizePop()->currentText().toDouble());
    style->StyleName = StyleNameRules::QuickStyleName(typed);
    style->Bold = cc->BoldBtn()->isChecked();
    style->Italic = cc->ItalBtn()->isChecked();
    style->Underline = cc->UndlBtn()->isChecked();
    style->FontColor = cc->Swatch()->FillColor();
    style->UseBaseSize = pUseBaseSize->isChecked();
    style->UseBaseFont = pUseBaseFont->isChecked();
    pLibraries.StampStyleSave();
    // Set before accept(), since init() returns pResult as soon as exec() ends.
    pResult = style;
    accept();
}
