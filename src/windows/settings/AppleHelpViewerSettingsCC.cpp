/*
 * Builds the page for the help icon, the indexing after export and two link and keyword options,
 * and posts changes to the settings host as a key and a value. The handlers test inited before
 * they post, so the values that init first loads from the book are not sent back as edits. A
 * dropped file, a chosen file and the Clear button all go through ShowIconPath, which updates the
 * display and posts. The indexing controls depend on one another: EnableIndexingControls sets
 * their state from the Enable Indexing box, and the remote URL field also needs its own box
 * checked.
 */
#include "windows/settings/AppleHelpViewerSettingsCC.h"

#include "model/BookSettings.h"
#include "ui/dialogs/FilePathContainer.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The endings FilePathContainer is given. The Choose dialog lists its patterns separately, so a
// type added here must be added there too.
const QStringList kIconExtensions
    = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif") };

} // namespace

AppleHelpViewerSettingsCC::AppleHelpViewerSettingsCC(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
{
    resize(590, 280);
    auto* iconBox = new QGroupBox(QStringLiteral("AppleIcon"), this);
    iconBox->setGeometry(20, 8, 550, 108);
    auto* fileLabel = new QLabel(QStringLiteral("File:"), iconBox);
    fileLabel->setGeometry(32, 32, 47, 20);
    fileLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pIconPath = new FilePathContainer(iconBox);
    pIconPath->setGeometry(91, 32, 344, 54);
    pIconPath->setAccessibleName(QStringLiteral("AppleIcon file"));
    pIconPath->init(kIconExtensions, false);
    pChooseBtn = new QPushButton(QStringLiteral("Choose"), iconBox);
    pChooseBtn->setGeometry(447, 32, 80, 24);
    pChooseBtn->setToolTip(QStringLiteral("Choose file to use for AppleIcon"));
    pChooseBtn->setAutoDefault(false);
    pNoneBtn = new QPushButton(QStringLiteral("Clear"), iconBox);
    pNoneBtn->setGeometry(24, 64, 60, 24);
    pNoneBtn->setToolTip(QStringLiteral("Clear AppleIcon file"));
    pNoneBtn->setAutoDefault(false);

    auto* indexing = new QGroupBox(QStringLiteral("Post-Export Indexing"), this);
    indexing->setGeometry(20, 124, 550, 104);
    pEnableIndexingChk = new QCheckBox(QStringLiteral("Enable Indexing"), indexing);
    pEnableIndexingChk->setGeometry(32, 29, 160, 20);
    pUseRemoteURLChk = new QCheckBox(QStringLiteral("Use Remote Help URL"), indexing);
    pUseRemoteURLChk->setGeometry(199, 29, 200, 20);
    // This box, Exclude Anchors and the URL field start disabled, in line with Enable Indexing,
    // which starts unchecked.
    pUseRemoteURLChk->setEnabled(false);
    pExcludeAnchorsChk = new QCheckBox(QStringLiteral("Exclude Anchors"), indexing);
    pExcludeAnchorsChk->setGeometry(32, 61, 160, 20);
    pExcludeAnchorsChk->setEnabled(false);
    pRemoteURLFld = new QLineEdit(indexing);
    pRemoteURLFld->setGeometry(199, 60, 331, 22);
    pRemoteURLFld->setEnabled(false);
    pRemoteURLFld->setAccessibleName(QStringLiteral("Remote Help URL"));

    pNoKeywordsCB = new QCheckBox(QStringLiteral("Ignore indexing keywords"), this);
    pNoKeywordsCB->setGeometry(20, 240, 190, 20);
    pNoKeywordsCB->setToolTip(
        QStringLiteral("Ignore any keywords added to pages for full-text indexing by Apple Help Indexer"));
    pAppleAnchorCB = new QCheckBox(QStringLiteral("Use Apple Help anchor links"), this);
    pAppleAnchorCB->setGeometry(219, 240, 220, 20);
    pAppleAnchorCB->setToolTip(QStringLiteral("Replace normal anchor links with Apple Help anchor links"));
    // Each call places its second control after its first, so the calls must follow the chain from
    // Choose down to Use Remote Help URL.
    setTabOrder(pChooseBtn, pNoneBtn);
    setTabOrder(pNoneBtn, pAppleAnchorCB);
    setTabOrder(pAppleAnchorCB, pNoKeywordsCB);
    setTabOrder(pNoKeywordsCB, pEnableIndexingChk);
    setTabOrder(pEnableIndexingChk, pExcludeAnchorsChk);
    setTabOrder(pExcludeAnchorsChk, pRemoteURLFld);
    setTabOrder(pRemoteURLFld, pUseRemoteURLChk);

    connect(pIconPath, &FilePathContainer::HandleFileDrop, this, &AppleHelpViewerSettingsCC::ShowIconPath);
    connect(pChooseBtn, &QPushButton::clicked, this, [this] {
        if (!inited)
            return;
        const QString file = pHost.Dialogs().ChooseFile(QStringLiteral("Where is your icon file?"),
            { QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.gif") });
        // An empty path means no file was chosen. A chosen file must also pass AcceptsDrop, so
        // picking one by hand does not get round the test for dropped files.
        if (!file.isEmpty() && pIconPath->AcceptsDrop(file))
            ShowIconPath(file);
    });
    // An empty path clears the display and posts an empty icon file.
    connect(pNoneBtn, &QPushButton::clicked, this, [this] { ShowIconPath(QString()); });
    // The lambda keeps the key as a bare pointer, so pass a string literal, which lasts as long as
    // the program.
    const auto post = [this](QCheckBox* box, const char* key) {
        connect(box, &QCheckBox::toggled, this, [this, key](bool on) {
            if (inited)
                Post(QString::fromLatin1(key), on);
        });
    };
    post(pAppleAnchorCB, "AppleAnchorLinks");
    post(pNoKeywordsCB, "IgnoreKeywordsCheck");
    post(pExcludeAnchorsChk, "indexingomitanchors");
    connect(pEnableIndexingChk, &QCheckBox::toggled, this, [this](bool on) {
        // During the first load init sets the dependent controls itself, once all the boxes have
        // their values.
        if (!inited)
            return;
        Post(QStringLiteral("indexonexport"), on);
        EnableIndexingControls(on);
    });
    connect(pUseRemoteURLChk, &QCheckBox::toggled, this, [this](bool on) {
        // Runs during loading too, when the box can be checked while still disabled. With indexing
        // off and the remote option on, the isEnabled() test keeps the URL field disabled.
        pRemoteURLFld->setEnabled(on && pUseRemoteURLChk->isEnabled());
        if (inited)
            Post(QStringLiteral("indexinguseremote"), on);
    });
    connect(pRemoteURLFld, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Blanks at the ends stay in the field but are left out of the posted value.
        if (inited)
            Post(QStringLiteral("indexingremoteurl"), text.trimmed());
    });
}

void AppleHelpViewerSettingsCC::Post(const QString& key, const QVariant& value)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, key, value);
}

void AppleHelpViewerSettingsCC::init(BookSettings* newBook)
{
    book = newBook;
    if (book != nullptr) {
        pAppleAnchorCB->setChecked(book->appleanchorlinks);
        // An icon file that no longer exists is not shown. SetFile is called directly rather than
        // through ShowIconPath, because loading the value is no edit to post.
        if (!book->AppleIcon().isEmpty() && QFileInfo::exists(book->AppleIcon()))
            pIconPath->SetFile(book->AppleIcon());
        pNoKeywordsCB->setChecked(book->IgnoreKeyWords);
        pEnableIndexingChk->setChecked(book->IndexingOnExport);
        pExcludeAnchorsChk->setChecked(book->IndexingOmitAnchors);
        pUseRemoteURLChk->setChecked(book->IndexingUseRemote);
        // With the remote option off the field is left as it is, and the book's stored URL is not
        // shown.
        if (pUseRemoteURLChk->isChecked())
            pRemoteURLFld->setText(book->IndexingRemoteURL);
        // Must follow the setChecked calls, as it reads the remote box to decide on the URL field.
        EnableIndexingControls(book->IndexingOnExport);
    }
    inited = true;
}

void AppleHelpViewerSettingsCC::EnableIndexingControls(bool on)
{
    pExcludeAnchorsChk->setEnabled(on);
    pUseRemoteURLChk->setEnabled(on);
    // The URL field needs both: with indexing on and the remote box unchecked, the two boxes above
    // are enabled and the field is not.
    pRemoteURLFld->setEnabled(on && pUseRemoteURLChk->isChecked());
}

void AppleHelpViewerSettingsCC::ShowIconPath(const QString& file)
{
    pIconPath->SetFile(file);
    // The path is posted as given, so an empty one tells the host that there is no icon.
    if (inited)
        Post(QStringLiteral("iconfile"), file);
}
