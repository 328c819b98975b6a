/*
 * Builds a settings page and keeps its controls in step with a ContentsLocationRules object, which
 * holds the checked and enabled states and the link texts. Clicks on the boxes and edits to the
 * link fields go into pRules, and Show copies the rules' states back into the widgets. The rules
 * reach outside through hooks set in the constructor: settings posts go to the host, and turning
 * frames off goes to the window's callback. Size changes are held back until init has run. Two
 * button actions restore the navigation header's style sheet or open it in an editor.
 */
#include "windows/settings/HTMLContentContainer.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/RegularFiles.h"
#include "ui/controls/FileOpeningPushbutton.h"
#include "ui/controls/SizePopupMenu.h"
#include "windows/settings/AskingCheckBox.h"
#include "windows/settings/SizeRows.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSignalBlocker>

using Rules = ContentsLocationRules;

// The hooks in pRules are set before the closing Show, and the widgets they use exist by then. The
// widgets have this page or one of its groups as parent, so Qt deletes them with the page.
HTMLContentContainer::HTMLContentContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
{
    resize(590, 280);
    struct BoxRow {
        Rules::Control control;
        const char* caption;
        QRect place;
        const char* tip;
    };
    // Every control from 0 to ChapterIndex needs a row here: Show walks pBoxes over that range and
    // uses each pointer, and an entry without a row would stay null.
    const BoxRow boxes[] = {
        { Rules::AppleNavBox, "Add navigation header", { 20, 14, 175, 20 },
            "Adds a navigation box with Home and Contents links to the tops of pages" },
        { Rules::OmitContents, "Omit Contents page", { 20, 77, 180, 20 }, "Don't add a table of contents page" },
        { Rules::DesignateContents, "Insert Contents on designated page", { 20, 109, 270, 20 },
            "Insert table of contents on any page in place of \"kContentsPlaceholder\"" },
        { Rules::ContentsOnHome, "Contents on Home page", { 20, 141, 200, 20 },
            "Adds the table of contents to the Home page" },
        { Rules::IncludeContentsLink, "Include \"Contents\" links on pages", { 20, 173, 240, 20 },
            "Adds a link to the table of contents page to the bottom of all pages" },
        { Rules::ChapterIndex, "Include sub-index on chapter pages", { 20, 206, 262, 20 },
            "Add chapter indexes after text on chapter pages" },
    };
    for (const BoxRow& row : boxes) {
        // The header box must be an AskingCheckBox, because the static_cast that sets AskToToggle
        // below relies on it.
        auto* box = row.control == Rules::AppleNavBox ? new AskingCheckBox(QString::fromLatin1(row.caption), this)
                                                      : new QCheckBox(QString::fromLatin1(row.caption), this);
        box->setGeometry(row.place);
        box->setToolTip(QString::fromLatin1(row.tip));
        pBoxes.at(size_t(row.control)) = box;
        const Rules::Control control = row.control;
        // The clicked signal comes from a click and not from setChecked, so Show can set the boxes
        // without coming back here.
        connect(box, &QCheckBox::clicked, this, [this, control](bool checked) {
            // A click answered No left the box as it was.
            if (pRules[control].checked == checked)
                return;
            // Show redraws all the controls and not just this box, so other states that the rules
            // change along with it appear too.
            pRules.Set(control, checked);
            Show();
        });
    }
    // While frames are on, the writer confirms the header first; Yes turns frames off.
    static_cast<AskingCheckBox*>(pBoxes.at(Rules::AppleNavBox))->AskToToggle = [this] {
        // Show runs for either answer and before the answer is returned, so the page already
        // matches the rules when the box acts on it.
        const bool proceed = pRules.NavBoxPress(pHost.Prompts());
        Show();
        return proceed;
    };

    // Disabling a group widget disables its children, so Show can switch both style sheet buttons
    // with one call. The link text group below works the same way.
    pNavStyleGroup = new QWidget(this);
    pNavStyleGroup->setGeometry(191, 10, 266, 30);
    pEditNavCSSBtn = new FileOpeningPushbutton(QStringLiteral("Edit CSS"), pNavStyleGroup);
    pEditNavCSSBtn->setGeometry(7, 4, 80, 22);
    pEditNavCSSBtn->setToolTip(
        QStringLiteral("Allows you to edit the CSS file defining the navigation header appearance"));
    pEditNavCSSBtn->SetPrompts(&pHost.Prompts());
    pDefaultNavCSSBtn = new QPushButton(QStringLiteral("Restore Default"), pNavStyleGroup);
    pDefaultNavCSSBtn->setGeometry(95, 4, 130, 22);
    pDefaultNavCSSBtn->setToolTip(QStringLiteral("Restores the default navigation header CSS definitions"));
    // Push buttons in a dialog are auto-default in Qt. With that off, Enter typed in a text field
    // does not press one of these.
    for (QPushButton* button : { static_cast<QPushButton*>(pEditNavCSSBtn), pDefaultNavCSSBtn })
        button->setAutoDefault(false);

    pNavTextGroup = new QWidget(this);
    pNavTextGroup->setGeometry(37, 44, 534, 28);
    auto* homeLabel = new QLabel(QStringLiteral("\"Home\" link text:"), pNavTextGroup);
    homeLabel->setGeometry(0, 3, 118, 22);
    pNavHomeTxtFld = new QLineEdit(pNavTextGroup);
    pNavHomeTxtFld->setGeometry(122, 3, 99, 22);
    pNavHomeTxtFld->setAccessibleName(QStringLiteral("Home link text"));
    auto* contentsLabel = new QLabel(QStringLiteral("\"Contents\" link text:"), pNavTextGroup);
    contentsLabel->setGeometry(236, 3, 140, 22);
    pNavContentsTxtFld = new QLineEdit(pNavTextGroup);
    pNavContentsTxtFld->setGeometry(381, 3, 143, 22);
    pNavContentsTxtFld->setAccessibleName(QStringLiteral("Navigation contents link text"));
    homeLabel->setBuddy(pNavHomeTxtFld);
    contentsLabel->setBuddy(pNavContentsTxtFld);

    pLinkLabel = new QLabel(QStringLiteral("\"Contents\" link text:"), this);
    pLinkLabel->setGeometry(262, 173, 135, 22);
    pContentsLinkEF = new QLineEdit(this);
    pContentsLinkEF->setGeometry(398, 172, 173, 22);
    pContentsLinkEF->setToolTip(QStringLiteral("Text for \"Contents\" links"));
    pContentsLinkEF->setAccessibleName(QStringLiteral("Contents link text"));
    pLinkLabel->setBuddy(pContentsLinkEF);
    pSizeLabel = new QLabel(QStringLiteral("Sub-index page font size:"), this);
    pSizeLabel->setGeometry(286, 206, 169, 22);
    pSizePop = new SizePopupMenu(this);
    pSizePop->setGeometry(457, 206, 70, 22);
    pSizePop->setToolTip(QStringLiteral("Font size for chapter index text"));
    pSizePop->setAccessibleName(QStringLiteral("Sub-index page font size"));
    pSizeLabel->setBuddy(pSizePop);

    pRules.post = [this](const QString& key, const QVariant& value) {
        pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, key, value);
    };
    // The preference is read at each call, so a value changed while the page is open is found the
    // next time the rules ask.
    pRules.contentsLinkPreference
        = [] { return Preferences::StringValue(PreferenceKeys::kContentsLinkNomenclature, QString()); };
    pRules.subIndexSize = [this] { return Utilities::Val(pSizePop->currentText()); };
    // The text goes in before selectAll, so the whole current text is selected and the first key
    // typed replaces it.
    pRules.focusLinkField = [this] {
        pContentsLinkEF->setText(pRules.LinkText());
        // The rules have just turned the field on; a field still off would not take the focus.
        pContentsLinkEF->setEnabled(pRules[Rules::ContentsLinkField].enabled);
        pContentsLinkEF->setFocus();
        pContentsLinkEF->selectAll();
    };
    // The callback is tested when the rules call this, so the window may assign TurnFramesOff
    // after the page is built, or leave it empty.
    pRules.turnFramesOff = [this] {
        if (TurnFramesOff)
            TurnFramesOff();
    };

    // The textEdited signal reports typing but not setText, so Show can write to the field without
    // starting this handler again.
    connect(pContentsLinkEF, &QLineEdit::textEdited, this, [this](const QString& text) {
        pRules.SetLinkText(text);
        Show();
    });
    connect(pNavHomeTxtFld, &QLineEdit::textEdited, this, [this](const QString& text) { pRules.SetNavHomeText(text); });
    connect(pNavContentsTxtFld, &QLineEdit::textEdited, this,
        [this](const QString& text) { pRules.SetNavContentsText(text); });
    // This signal also comes from changes made in code, so it is dropped until init has run and
    // while the menu's ignore flag is set.
    connect(pSizePop, &QComboBox::currentIndexChanged, this, [this] {
        if (!inited || pSizePop->ignore)
            return;
        const double size = Utilities::Val(pSizePop->currentText());
        // The host gets the size for the book. The preference keeps it as a whole number, which
        // init falls back on for a book whose size is 0.
        pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, QStringLiteral("SubIndexFont"), size);
        Preferences::SetIntegerValue(PreferenceKeys::kMacSubIndexSize, Utilities::ToInt32(size));
    });
    connect(pDefaultNavCSSBtn, &QPushButton::clicked, this, &HTMLContentContainer::DefaultNavCSSBtn_Action);
    connect(pEditNavCSSBtn, &QPushButton::clicked, this, &HTMLContentContainer::EditNavCSSBtn_Action);
    Show();
}

// A null book is accepted, and the size then comes from the preferences. A 0 in the book counts as
// no size: with a preference of 12, a book holding 0 shows 12, while a book holding 10 shows 10.
void HTMLContentContainer::init(BookSettings* book)
{
    pRules.init(book);
    const qint32 size = book != nullptr && book->SubIndexFontSize != 0
        ? book->SubIndexFontSize
        : Preferences::IntegerValue(PreferenceKeys::kMacSubIndexSize, 0);
    pSizePop->init(size, SizeRows::ListWith(size, SizePopupMenu::kDefaultList));
    // Set after the menu is filled, so the first filling neither posts a size nor overwrites the
    // preference.
    inited = true;
    Show();
}

void HTMLContentContainer::SetHomeContents(BookSettings* book)
{
    pRules.SetHomeContents(book);
    Show();
}

// Copies one way, from the rules to the widgets, so it may be called after any change to the
// rules.
void HTMLContentContainer::Show()
{
    for (int control = 0; control <= Rules::ChapterIndex; ++control) {
        QCheckBox* box = pBoxes.at(size_t(control));
        // Holds back the box's signals while its state is set, until the end of this pass of the
        // loop.
        const QSignalBlocker blocker(box);
        box->setChecked(pRules[Rules::Control(control)].checked);
        box->setEnabled(pRules[Rules::Control(control)].enabled);
    }
    pContentsLinkEF->setEnabled(pRules[Rules::ContentsLinkField].enabled);
    pLinkLabel->setEnabled(pRules[Rules::ContentsLinkLabel].enabled);
    // Each key typed here ends in a call to Show, and setText moves the cursor to the end. Leaving
    // an equal text alone lets the writer type in the middle of the field.
    if (pContentsLinkEF->text() != pRules.LinkText())
        pContentsLinkEF->setText(pRules.LinkText());
    pSizeLabel->setEnabled(pRules[Rules::SubIndexSize].enabled);
    pSizePop->setEnabled(pRules[Rules::SubIndexSize].enabled);
    pNavTextGroup->setEnabled(pRules[Rules::NavTextGroup].enabled);
    pNavStyleGroup->setEnabled(pRules[Rules::NavStyleGroup].enabled);
    if (pNavHomeTxtFld->text() != pRules.NavHomeText())
        pNavHomeTxtFld->setText(pRules.NavHomeText());
    if (pNavContentsTxtFld->text() != pRules.NavContentsText())
        pNavContentsTxtFld->setText(pRules.NavContentsText());
}

// Replaces the navigation header's style sheet with NavBar.css from the resources folder. The
// target must already exist: a missing one gives an alert and is not created.
void HTMLContentContainer::DefaultNavCSSBtn_Action()
{
    UserPrompts& prompts = pHost.Prompts();
    const QString file = Globals::AppleNavBarFile();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        prompts.myAlert(QStringLiteral("Can't access the CSS definition file."), true);
        return;
    }
    QByteArray text;
    const QString resource = QDir(Globals::ResourcesFolder()).filePath(QStringLiteral("NavBar.css"));
    QSaveFile out(file);
    // The tests run left to right and stop at the first failure, so the target is not opened if
    // the resource can't be read. QSaveFile writes to a temporary file and replaces the target at
    // commit, so a short write or a failed commit leaves the old style sheet in place.
    if (RegularFiles::Read(resource, text, RegularFiles::kMaxStyleSheetBytes) != RegularFiles::ReadResult::Ok
        || !out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.commit()) {
        prompts.myAlert(QStringLiteral("Error writing to CSS file."), true);
        return;
    }
    // Reached only after a successful commit, so a failed restore is not announced as a change.
    if (NavCSSChanged)
        NavCSSChanged();
}

// Needs an editor from the preferences and an existing style sheet, tested in that order, and
// returns without launching if either is missing.
void HTMLContentContainer::EditNavCSSBtn_Action()
{
    UserPrompts& prompts = pHost.Prompts();
    QString editor = Preferences::StringValue(PreferenceKeys::kHTMLViewerApp, QString());
    if (editor.isEmpty()) {
        prompts.myAlert(QStringLiteral("Choose a text editor to edit CSS with in Quillory Preferences."), false);
        if (ShowPrefsTab)
            ShowPrefsTab(3);
        // Read again because the preference may have been set during ShowPrefsTab. If it is still
        // empty, nothing is opened.
        editor = Preferences::StringValue(PreferenceKeys::kHTMLViewerApp, QString());
        if (editor.isEmpty())
            return;
    }
    const QString file = Globals::AppleNavBarFile();
    if (file.isEmpty() || !QFileInfo::exists(file)) {
        prompts.myAlert(QStringLiteral("Can't access the CSS definition file."), true);
        return;
    }
    pEditNavCSSBtn->CantlaunchAlert = QStringLiteral("There was a problem opening the viewer application.");
    // The callback follows a launch that returned true. It does not wait for the writer to save in
    // the editor.
    if (pEditNavCSSBtn->LaunchDocWithAppName(file, editor) && NavCSSChanged)
        NavCSSChanged();
}
