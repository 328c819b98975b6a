/*
 * Lets the user set the rules for automatic keywords and open the file of excluded terms. The
 * arrows rewrite the length field, and the field's change signal, like the check box's, posts the
 * new value to the host, so this page never writes to the book itself. Posting is held back until
 * init has filled the controls, which must therefore happen before the page is used. Opening the
 * file follows its own path: it needs the book and an editor from the preferences, and posts
 * nothing.
 */
#include "windows/settings/KeyWordAutoGenContainer.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/controls/FileOpeningPushbutton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The arrows stop at these two lengths, and both are allowed values.
constexpr qint32 kShortest = 3;
constexpr qint32 kLongest = 8;
// The preferences tab that chooses the text editor.
constexpr int kEditorTab = 3;

} // namespace

KeyWordAutoGenContainer::KeyWordAutoGenContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
    , pMinWordLenFld(new QLineEdit(this))
    , pUp(new QToolButton(this))
    , pDown(new QToolButton(this))
    , pIgnoreAmpChk(new QCheckBox(QStringLiteral("Ignore words beginning with \"&&\""), this))
    , pOpenFileBtn(new FileOpeningPushbutton(QStringLiteral("Open Exclusion Terms File"), this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 14, 20, 12);
    auto* label = new QLabel(QStringLiteral("Minimum word length:"), this);
    label->setBuddy(pMinWordLenFld);
    grid->addWidget(label, 0, 0);
    // No typing is possible, so the arrows are the user's only way to change the length, and they
    // keep it within the limits.
    pMinWordLenFld->setReadOnly(true);
    pMinWordLenFld->setFixedWidth(33);
    pMinWordLenFld->setAccessibleName(QStringLiteral("Minimum word length"));
    grid->addWidget(pMinWordLenFld, 0, 1);
    auto* arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    pUp->setArrowType(Qt::UpArrow);
    pDown->setArrowType(Qt::DownArrow);
    pUp->setAccessibleName(QStringLiteral("Longer"));
    pDown->setAccessibleName(QStringLiteral("Shorter"));
    for (QToolButton* arrow : { pUp, pDown }) {
        arrow->setFixedSize(13, 11);
        arrows->addWidget(arrow);
    }
    grid->addLayout(arrows, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("characters"), this), 0, 3);
    grid->addWidget(pIgnoreAmpChk, 1, 0, 1, 5);
    // Without this, a button in a dialog can become the default one and be pressed by Enter.
    pOpenFileBtn->setAutoDefault(false);
    pOpenFileBtn->SetPrompts(&pHost.Prompts());
    grid->addWidget(pOpenFileBtn, 2, 0, 1, 2);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(3, 1);

    connect(pUp, &QToolButton::clicked, this, &KeyWordAutoGenContainer::UpDownArrows1_Up);
    connect(pDown, &QToolButton::clicked, this, &KeyWordAutoGenContainer::UpDownArrows1_Down);
    // textChanged also fires when the program sets the text, which is how the arrows work;
    // textEdited would miss them.
    connect(pMinWordLenFld, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (inited)
            pHost.HandleSettingsPost(
                SettingsPosts::Handler::MetaDataAutoGen, QStringLiteral("minautokeywordlen"), Utilities::Val(text));
    });
    connect(pIgnoreAmpChk, &QCheckBox::toggled, this, [this](bool checked) {
        if (inited)
            pHost.HandleSettingsPost(
                SettingsPosts::Handler::MetaDataAutoGen, QStringLiteral("ignoreampersandkeywords"), checked);
    });
    connect(pOpenFileBtn, &QPushButton::clicked, this, &KeyWordAutoGenContainer::OpenFileBtn_Action);
}

void KeyWordAutoGenContainer::init(BookSettings* newBook)
{
    book = newBook;
    // Without a book the controls keep what they show, yet posting is still turned on below.
    if (book != nullptr) {
        pMinWordLenFld->setText(QString::number(book->minAutoKeyWordLen));
        pIgnoreAmpChk->setChecked(book->IgnoreAmpersandKeywords);
    }
    // Set last, so that filling the controls for the first time does not post the book's own
    // values back as changes.
    inited = true;
}

void KeyWordAutoGenContainer::UpDownArrows1_Up()
{
    qint32 n = Utilities::IntegerVal(pMinWordLenFld->text());
    // A length above the limit is pulled back as well: 8 stays 8 and 12 becomes 8, both with a
    // beep.
    if (n >= kLongest) {
        pHost.Prompts().Beep();
        n = kLongest;
    } else {
        ++n;
    }
    // Setting the same text again emits no change signal, so a press at the limit beeps but posts
    // nothing.
    pMinWordLenFld->setText(QString::number(n));
}

void KeyWordAutoGenContainer::UpDownArrows1_Down()
{
    qint32 n = Utilities::IntegerVal(pMinWordLenFld->text());
    // The mirror of the upper limit: 4 becomes 3 in silence, while 3 stays and 2 is raised to 3,
    // each with a beep.
    if (n <= kShortest) {
        pHost.Prompts().Beep();
        n = kShortest;
    } else {
        --n;
    }
    pMinWordLenFld->setText(QString::number(n));
}

void KeyWordAutoGenContainer::OpenFileBtn_Action()
{
    UserPrompts& prompts = pHost.Prompts();
    if (book == nullptr) {
        prompts.myAlert(QStringLiteral("There is an internal configuration problem."), true);
        return;
    }
    QString editor = Preferences::StringValue(PreferenceKeys::kHTMLViewerApp, QString());
    if (editor.isEmpty()) {
        prompts.myAlert(QStringLiteral("Choose a text editor to edit text files with in Quillory Preferences."), false);
        if (ShowPrefsTab)
            ShowPrefsTab(kEditorTab);
        // Read a second time because the user may have chosen an editor in the preferences just
        // shown. If there is still none, the command ends without a further alert.
        editor = Preferences::StringValue(PreferenceKeys::kHTMLViewerApp, QString());
        if (editor.isEmpty())
            return;
    }
    const QString file = book->KeywordExclusionFile();
    if (file.isEmpty()) {
        prompts.myAlert(QStringLiteral("There is a problem opening the keyword exclusion list file."), true);
        return;
    }
    // The alert text belongs to the button and is set before the launch, so that it is in place if
    // the launch fails.
    pOpenFileBtn->CantlaunchAlert = QStringLiteral("There was a problem opening the Keyword Exclusion File.");
    pOpenFileBtn->LaunchDocWithAppName(file, editor);
}
