/*
 * Builds a settings page for the contents list and sends each change to the host as a keyed post.
 * Signal handlers stay quiet until init has loaded a book and set inited, though the helpers that
 * show the style sheet and the graphics post directly, even during init. Collapsed contents and
 * the list marker style exclude each other, so the one checkbox enables one set of controls and
 * disables the other. Files are tested on disk before they are shown as in use. The page keeps the
 * book's pointer without owning it, so the book must outlive its use here.
 */
#include "windows/settings/HTMLContentsStyleCC.h"

#include "export/ExportImages.h"
#include "model/BookSettings.h"
#include "windows/settings/FolderSelectorContainer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// A path to a folder is refused as well as a missing file, since isFile is true only for files.
bool UsableImage(const QString& file) { return !file.isEmpty() && QFileInfo(file).isFile(); }

} // namespace

// These texts are what the menu shows, what is posted, and what the book's ContentsListType is
// matched against, so renaming one also changes the stored value. The first entry is the fallback
// for an unknown type.
const QStringList HTMLContentsStyleCC::kListStyles = { QStringLiteral("Bullet"), QStringLiteral("Square"),
    QStringLiteral("Decimal"), QStringLiteral("Upper-Alpha"), QStringLiteral("Lower-Alpha"), QStringLiteral("None") };

HTMLContentsStyleCC::HTMLContentsStyleCC(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
{
    resize(590, 280);
    auto* group = new QGroupBox(QStringLiteral("Collapsed Contents"), this);
    group->setGeometry(14, 12, 400, 104);
    pCollapsedIndexCheck = new QCheckBox(QStringLiteral("Create Collapsed Contents"), group);
    pCollapsedIndexCheck->setGeometry(28, 32, 220, 20);
    pCollapsedIndexCheck->setToolTip(QStringLiteral("Use collapsible index"));
    pUpDnLbl = new QLabel(QStringLiteral("Up/Down graphics:"), group);
    pUpDnLbl->setGeometry(28, 64, 130, 22);
    pUpDownGraphicsDisplay = new QLabel(group);
    pUpDownGraphicsDisplay->setGeometry(166, 64, 100, 22);
    pUpDownGraphicsBtn = new QPushButton(QStringLiteral("View/Change"), group);
    pUpDownGraphicsBtn->setGeometry(274, 62, 110, 24);
    pUpDownGraphicsBtn->setAutoDefault(false);
    pStyleLabel = new QLabel(QStringLiteral("Contents list marker style"), this);
    pStyleLabel->setGeometry(14, 128, 180, 22);
    pContentsListStylePM = new QComboBox(this);
    pContentsListStylePM->setGeometry(200, 128, 167, 22);
    pContentsListStylePM->setToolTip(QStringLiteral("Set formatting for Contents outline members"));
    pContentsListStylePM->setAccessibleName(QStringLiteral("Contents list marker style"));
    pContentsListStylePM->addItems(kListStyles);
    pStyleLabel->setBuddy(pContentsListStylePM);
    pUseCustomCSSChk = new QCheckBox(QStringLiteral("Use custom Contents CSS file"), this);
    pUseCustomCSSChk->setGeometry(14, 161, 240, 20);
    pCustomCSSFile = new FolderSelectorContainer(this);
    pCustomCSSFile->setGeometry(0, 193, 576, 44);
    pCustomCSSFile->setEnabled(false);

    // The toggled signal also fires when init sets the box, hence the inited test. The same value
    // goes to both helpers: the first takes it as a reason to disable its controls, the second as
    // a reason to enable them.
    connect(pCollapsedIndexCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (!inited)
            return;
        Post(QStringLiteral("CollapsedIndex"), on);
        SetContentsStyleControls(on);
        SetUpDownGraphicsControls(on);
    });
    connect(pContentsListStylePM, &QComboBox::currentIndexChanged, this, [this] {
        if (inited)
            Post(QStringLiteral("ContentsListStyle"), pContentsListStylePM->currentText());
    });
    connect(pUpDownGraphicsBtn, &QPushButton::clicked, this, [this] {
        QMenu menu(this);
        // The chosen action's text is passed on as the setting, so these captions must match the
        // strings compared in HandleUpDownGraphicsSetting.
        menu.addAction(QStringLiteral("Set to Default"));
        menu.addAction(QStringLiteral("Custom Graphics"));
        const QAction* chosen = menu.exec(pUpDownGraphicsBtn->mapToGlobal(QPoint(0, pUpDownGraphicsBtn->height())));
        // A menu closed without a choice returns null, and the graphics stay as they are.
        if (chosen != nullptr)
            HandleUpDownGraphicsSetting(chosen->text());
    });
    connect(pUseCustomCSSChk, &QCheckBox::toggled, this, [this](bool on) {
        pCustomCSSFile->setEnabled(on);
        if (!inited)
            return;
        // ShowCustomCSSFile tests the flag in the book and not the checkbox, so the new flag is
        // posted to the host first.
        Post(QStringLiteral("usecustomcontentscssfile"), on);
        ShowCustomCSSFile(book != nullptr ? book->CustomContentsCSSFile : QString());
    });
    connect(pCustomCSSFile, &FolderSelectorContainer::HandleChooseBtnClick, this, [this] {
        const QString file = pHost.Dialogs().ChooseFile(
            QStringLiteral("Choose custom Contents CSS file"), { QStringLiteral("*.css") });
        if (!file.isEmpty())
            CustomCSSFileChosen(file);
    });
    connect(pCustomCSSFile, &FolderSelectorContainer::HandleFolderItemDrop, this,
        &HTMLContentsStyleCC::CustomCSSFileChosen);
}

void HTMLContentsStyleCC::Post(const QString& key, const QVariant& value)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, key, value);
}

// A null book leaves the page as it was. The book is stored before any control changes, because
// the handlers and helpers read it.
void HTMLContentsStyleCC::init(BookSettings* newBook)
{
    if (newBook == nullptr)
        return;
    book = newBook;
    pCollapsedIndexCheck->setChecked(book->CollapsedIndex);
    // Called directly because toggled is not sent when the box already has this state, and its
    // handler returns early until inited is set.
    SetContentsStyleControls(book->CollapsedIndex);
    pCustomCSSFile->init(QStringLiteral("customcontentsCSSFileIdentifier"), book);
    pUseCustomCSSChk->setChecked(book->UseCustomContentsCSS);
    pCustomCSSFile->setEnabled(book->UseCustomContentsCSS);
    ShowCustomCSSFile(book->CustomContentsCSSFile);
    // A custom pair counts only if both images are usable. With one file missing, the default
    // branch posts empty values for both.
    if (UsableImage(book->UpGraphicFile) && UsableImage(book->DownGraphicFile))
        ShowStatus(QStringLiteral("Custom files"), false);
    else
        HandleUpDownGraphicsSetting(QStringLiteral("Set to Default"));
    SetUpDownGraphicsControls(book->CollapsedIndex);
    inited = true;
}

// While contents are collapsed the menu keeps its last selection, disabled, and is matched to the
// book again when they are not.
void HTMLContentsStyleCC::SetContentsStyleControls(bool collapsed)
{
    pStyleLabel->setEnabled(!collapsed);
    pContentsListStylePM->setEnabled(!collapsed);
    if (collapsed || book == nullptr)
        return;
    // The match is exact, including case. "Square" gives 1, while a text not in the list gives -1
    // and so selects entry 0, "Bullet".
    const qsizetype at = kListStyles.indexOf(book->ContentsListType);
    pContentsListStylePM->setCurrentIndex(at < 0 ? 0 : int(at));
}

void HTMLContentsStyleCC::SetUpDownGraphicsControls(bool enabled)
{
    for (QWidget* control : { static_cast<QWidget*>(pUpDnLbl), static_cast<QWidget*>(pUpDownGraphicsDisplay),
             static_cast<QWidget*>(pUpDownGraphicsBtn) })
        control->setEnabled(enabled);
}

void HTMLContentsStyleCC::ShowStatus(const QString& text, bool missing)
{
    pUpDownGraphicsDisplay->setText(text);
    pUpDownGraphicsDisplay->setStyleSheet(
        missing ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: black;"));
}

// Displays the file only if it exists and the book, when there is one, has the custom style sheet
// turned on. The path is posted in either case, so turning the option off empties the display but
// still sends the host the path.
void HTMLContentsStyleCC::ShowCustomCSSFile(const QString& file)
{
    const bool shown = !(book != nullptr && !book->UseCustomContentsCSS) && !file.isEmpty() && QFileInfo::exists(file);
    pCustomCSSFile->SetFile(shown ? file : QString());
    Post(QStringLiteral("customcontentscssfile"), file);
}

void HTMLContentsStyleCC::CustomCSSFileChosen(const QString& file)
{
    // The suffix is the part after the last dot, compared without case: "a.min.css" and "A.CSS"
    // pass, "a.css.txt" does not. A refused file changes nothing and gives no message.
    const QFileInfo info(file);
    if (!info.isFile() || info.suffix().compare(QStringLiteral("css"), Qt::CaseInsensitive) != 0)
        return;
    ShowCustomCSSFile(file);
}

void HTMLContentsStyleCC::HandleUpDownGraphicsSetting(const QString& setting)
{
    // Posting null values for both files is what marks the book as using the defaults. That
    // happens even when the default images are absent, and the status then reads "Missing files"
    // in red.
    const auto setDefault = [this] {
        const bool present = QFileInfo::exists(ExportImages::GetUpDownGIF(QStringLiteral("up")))
            && QFileInfo::exists(ExportImages::GetUpDownGIF(QStringLiteral("down")));
        ShowStatus(present ? QStringLiteral("Default files") : QStringLiteral("Missing files"), !present);
        Post(QStringLiteral("downgraphicfile"), QVariant());
        Post(QStringLiteral("upgraphicfile"), QVariant());
    };
    if (setting.compare(QStringLiteral("Set to Default"), Qt::CaseInsensitive) == 0) {
        setDefault();
        return;
    }
    if (setting.compare(QStringLiteral("Custom Graphics"), Qt::CaseInsensitive) != 0 || book == nullptr
        || !ChooseUpDownFiles)
        return;
    // The dialog takes the up file first but returns the down file first, so the order of these
    // names matters.
    const auto [down, up] = ChooseUpDownFiles(book->UpGraphicFile, book->DownGraphicFile);
    // One unusable path is enough to drop both and return to the defaults, so a half-custom pair
    // is not posted.
    if (!UsableImage(down) || !UsableImage(up)) {
        setDefault();
        return;
    }
    Post(QStringLiteral("downgraphicfile"), down);
    Post(QStringLiteral("upgraphicfile"), up);
    ShowStatus(QStringLiteral("Custom files"), false);
}
