/*
 * Runs the modal "Image information" dialog, which turns an optional image record into an edited
 * one, or into nothing when cancelled. init fills the controls through Prepare and then runs the
 * dialog, once more after each visit to the resize window. A chosen or dropped file passes through
 * HandleImageFileSelection, which has it copied into the images folder at once, so Cancel does not
 * take that copy back. The path kept in pImageFile decides whether OK and Resize are enabled. OK
 * gathers the controls into pResult, which init returns.
 */
#include "windows/images/ImagewinSettings.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/LibraryStore.h"
#include "model/UserDefCSS.h"
#include "platform/SafeFiles.h"
#include "ui/FontFamilies.h"
#include "ui/LibrariesHost.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/StyleBevelBtn.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "ui/fields/PlaceholderAwareGlossaryTextArea.h"
#include "windows/images/ImageFileSelection.h"
#include "windows/images/PicSizerWin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// The form's size in pixels. The controls sit at fixed coordinates inside it, so a change here
// means moving them too.
constexpr int kImageSettingsWidth = 424;
constexpr int kImageSettingsHeight = 524;
// The Apple Help bundle's form is taller by this, below the alignment row.
constexpr int kBundleExtra = 40;

QLabel* Label(const QString& text, QWidget* parent, const QRect& place, Qt::Alignment align = Qt::AlignLeft)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(align | Qt::AlignVCenter);
    return label;
}

} // namespace

ImagewinSettings::ImagewinSettings(ImageDialogHosts hosts, QWidget* parent)
    : ModalTypeWindow(parent)
    , pHosts(std::move(hosts))
{
    setObjectName(QStringLiteral("ImagewinSettings"));
    setWindowTitle(QStringLiteral("Image information"));
    // Closed only by its buttons (and Escape): no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Fetched before CreateControls, which hands the fields pointers into this library's
    // dictionaries. Holding the library in the dialog keeps those pointers good while the fields
    // use them.
    if (pHosts.libraries != nullptr)
        pLibrary = pHosts.libraries->Library();
    CreateControls();
    ConnectControls();
    const int height = pHosts.appleBundle ? kImageSettingsHeight + kBundleExtra : kImageSettingsHeight;
    // The bundle form shows the extra check box and grows from 524 to 564. Widgets marked
    // "lockedBottom" move down by the same 40, so the OK and Cancel row goes from y 477 to 517 and
    // keeps its distance from the lower edge.
    if (pHosts.appleBundle) {
        pLanguageFolderChk->setVisible(true);
        // Direct children only: what lies inside a moved widget travels with it and would
        // otherwise be at risk of a second shift.
        for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (child->property("lockedBottom").toBool())
                child->move(child->x(), child->y() + kBundleExtra);
    }
    setFixedSize(kImageSettingsWidth, height);
    CheckButton();
}

ImagewinSettings::~ImagewinSettings() = default;

void ImagewinSettings::CreateControls()
{
    // Marks a widget for the constructor's move in the taller bundle form. A new control below the
    // alignment row needs this mark too, or the others would slide over it. It returns a plain
    // QWidget, which is why the labels are cast back before setBuddy.
    auto lockBottom = [](QWidget* widget) {
        widget->setProperty("lockedBottom", true);
        return widget;
    };
    Label(QStringLiteral("Image file:"), this, QRect(20, 14, 260, 20));
    pHelpBtn = new ShowHelpBtn(pHosts.help, this);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setText(QStringLiteral("?"));
    pHelpBtn->setAccessibleName(QStringLiteral("Help"));
    pHelpBtn->setFocusPolicy(Qt::NoFocus);
    pHelpBtn->setGeometry(376, 14, 24, 24);
    pHelpBtn->HelpID = pHosts.helpID;
    pHelpBtn->WinHelp = pHosts.helpID;

    pPathtxt = new FilePathContainer(this);
    pPathtxt->setObjectName(QStringLiteral("pathtxt"));
    pPathtxt->setGeometry(20, 46, 384, 58);
    pPathtxt->init(kImageExtensions);

    pLanguageFolderChk = new QCheckBox(QStringLiteral("Store in local image folder"), this);
    pLanguageFolderChk->setObjectName(QStringLiteral("LanguageFolderChk"));
    pLanguageFolderChk->setGeometry(20, 116, 191, 20);
    // Stays hidden unless the constructor finds the bundle form.
    pLanguageFolderChk->setVisible(false);

    pChooseBtn = new QPushButton(QStringLiteral("Choose"), this);
    pChooseBtn->setObjectName(QStringLiteral("ChooseBtn"));
    // Return presses it while it has the focus; elsewhere Return stays OK's.
    pChooseBtn->setAutoDefault(true);
    pChooseBtn->setGeometry(324, 116, 80, 20);

    auto* widthLbl = Label(QStringLiteral("Width:"), this, QRect(18, 151, 43, 20), Qt::AlignRight);
    pWidthFld = new NumsOnlyEditField(this);
    pWidthFld->setObjectName(QStringLiteral("WidthFld"));
    pWidthFld->setAccessibleName(QStringLiteral("Width"));
    pWidthFld->SetAllowDecimal(false);
    pWidthFld->SetAllowColons(false);
    pWidthFld->setGeometry(69, 149, 73, 22);
    widthLbl->setBuddy(pWidthFld);
    Label(QStringLiteral("px"), this, QRect(150, 149, 19, 20));
    auto* heightLbl = Label(QStringLiteral("Height:"), this, QRect(181, 150, 52, 20), Qt::AlignRight);
    pHeightFld = new NumsOnlyEditField(this);
    pHeightFld->setObjectName(QStringLiteral("HeightFld"));
    pHeightFld->setAccessibleName(QStringLiteral("Height"));
    pHeightFld->SetAllowDecimal(false);
    pHeightFld->SetAllowColons(false);
    pHeightFld->setGeometry(239, 149, 73, 22);
    heightLbl->setBuddy(pHeightFld);
    Label(QStringLiteral("px"), this, QRect(320, 150, 19, 20));

    // Without a libraries host there is no style button, so code that uses pCSSStylesBtn must test
    // it for null first.
    if (pHosts.libraries != nullptr) {
        pCSSStylesBtn = new StyleBevelBtn(*pHosts.libraries, this);
        pCSSStylesBtn->setObjectName(QStringLiteral("CSSStylesBtn"));
        pCSSStylesBtn->setText(QStringLiteral("CSS"));
        pCSSStylesBtn->setAccessibleName(QStringLiteral("CSS"));
        pCSSStylesBtn->setFocusPolicy(Qt::NoFocus);
        pCSSStylesBtn->setGeometry(18, 195, 183, 22);
    }

    pResizeBtn = new QPushButton(QStringLiteral("Resize"), this);
    pResizeBtn->setObjectName(QStringLiteral("ResizeBtn"));
    // Unlike Choose, this button does not take over Return when it has the focus.
    pResizeBtn->setAutoDefault(false);
    pResizeBtn->setGeometry(324, 195, 80, 20);

    pInlineCB = new QCheckBox(QStringLiteral("Inline"), this);
    pInlineCB->setObjectName(QStringLiteral("InlineCB"));
    pInlineCB->setGeometry(20, 227, 58, 20);
    pAlignLbl = Label(QStringLiteral("Alignment:"), this, QRect(97, 229, 72, 20));
    pAlignLbl->setEnabled(false);
    pAlignPop = new QComboBox(this);
    pAlignPop->setObjectName(QStringLiteral("AlignPop"));
    pAlignPop->setAccessibleName(QStringLiteral("Alignment"));
    pAlignPop->addItems(kAlignments);
    pAlignPop->setCurrentIndex(0);
    pAlignPop->setEnabled(false);
    pAlignPop->setGeometry(181, 229, 137, 20);
    pAlignLbl->setBuddy(pAlignPop);

    // Both dictionaries are null without a library, and the fields are then set up with null.
    const LibraryStore::EntryDict* glossary = pLibrary ? &pLibrary->GlossaryDict : nullptr;
    // The fields' Placeholders menu lists the application's placeholders.
    const LibraryStore::EntryDict* placeholders = pLibrary ? &pLibrary->PlaceholderDict : nullptr;
    const QFont small = FontFamilies::SmallSystem();
    auto* titleLbl = lockBottom(Label(QStringLiteral("Title tag:"), this, QRect(20, 264, 78, 20)));
    pTitleFld = new PlaceholderAwareGlossaryEditField(this);
    pTitleFld->setObjectName(QStringLiteral("ef1"));
    pTitleFld->setAccessibleName(QStringLiteral("Title tag"));
    pTitleFld->setFont(small);
    pTitleFld->init(glossary);
    pTitleFld->SetPlaceholders(placeholders);
    pTitleFld->setGeometry(20, 296, 384, 22);
    lockBottom(pTitleFld);
    static_cast<QLabel*>(titleLbl)->setBuddy(pTitleFld);
    auto* altLbl = lockBottom(Label(QStringLiteral("Alt tag:"), this, QRect(20, 330, 49, 20)));
    pAltIsTitleCheck = new QCheckBox(QStringLiteral("Same as Title"), this);
    pAltIsTitleCheck->setObjectName(QStringLiteral("AltIsTitleCheck"));
    pAltIsTitleCheck->setFont(small);
    pAltIsTitleCheck->setGeometry(79, 332, 94, 20);
    lockBottom(pAltIsTitleCheck);
    pAltFld = new PlaceholderAwareGlossaryEditField(this);
    pAltFld->setObjectName(QStringLiteral("ef0"));
    pAltFld->setAccessibleName(QStringLiteral("Alt tag"));
    pAltFld->setFont(small);
    pAltFld->init(glossary);
    pAltFld->SetPlaceholders(placeholders);
    pAltFld->setGeometry(20, 362, 384, 22);
    lockBottom(pAltFld);
    static_cast<QLabel*>(altLbl)->setBuddy(pAltFld);
    auto* captionLbl = lockBottom(Label(QStringLiteral("Image caption:"), this, QRect(20, 391, 113, 20)));
    pCaptionFld = new PlaceholderAwareGlossaryTextArea(this);
    pCaptionFld->setObjectName(QStringLiteral("CaptionFld"));
    pCaptionFld->setAccessibleName(QStringLiteral("Image caption"));
    pCaptionFld->setFont(small);
    // A text area would otherwise put a tab character into the caption; this way Tab leaves the
    // field as it does in the single-line ones.
    pCaptionFld->setTabChangesFocus(true);
    pCaptionFld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pCaptionFld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pCaptionFld->SetPlaceholders(placeholders);
    if (pLibrary) {
        // The lookup captures its own share of the library, so the entries it returns by bare
        // pointer stay alive as long as the caption field holds the lookup. An unknown key gives
        // null.
        std::shared_ptr<const LibraryStore> library = pLibrary;
        pCaptionFld->init([library](const QString& key) -> const GlossaryEntry* {
            const auto* entry = library->GlossaryDict.Find(key);
            return entry != nullptr ? entry->get() : nullptr;
        });
    }
    pCaptionFld->setGeometry(20, 416, 384, 54);
    lockBottom(pCaptionFld);
    static_cast<QLabel*>(captionLbl)->setBuddy(pCaptionFld);
    // The two filters serve different ends: the caption's catches Return, the title's notices when
    // the focus leaves so the alt text can follow.
    pCaptionFld->installEventFilter(this);
    pTitleFld->installEventFilter(this);

    pBtns = new OKCancelCC(this);
    pBtns->setObjectName(QStringLiteral("btns"));
    pBtns->setGeometry(0, 477, 425, 40);
    pBtns->EnableOKBtn(false);
    lockBottom(pBtns);
    SetCancelButton(pBtns->CancelBtn());

    // Each call places the second widget after the first, so the pairs form one chain and must
    // stay in this order. The help and style buttons are left out because they take no focus.
    setTabOrder(pChooseBtn, pWidthFld);
    setTabOrder(pWidthFld, pHeightFld);
    setTabOrder(pHeightFld, pResizeBtn);
    setTabOrder(pResizeBtn, pInlineCB);
    setTabOrder(pInlineCB, pAlignPop);
    setTabOrder(pAlignPop, pTitleFld);
    setTabOrder(pTitleFld, pAltIsTitleCheck);
    setTabOrder(pAltIsTitleCheck, pAltFld);
    setTabOrder(pAltFld, pCaptionFld);
}

void ImagewinSettings::ConnectControls()
{
    // The fields are of two classes, and the braced list needs one common type, hence the casts to
    // their shared base.
    for (SelectAllEditField* field :
        { static_cast<SelectAllEditField*>(pTitleFld), static_cast<SelectAllEditField*>(pAltFld),
            static_cast<SelectAllEditField*>(pWidthFld), static_cast<SelectAllEditField*>(pHeightFld) })
        connect(field, &SelectAllEditField::TextChange, this, [this] { CheckButton(); });
    connect(pCaptionFld, &QPlainTextEdit::textChanged, this, [this] { CheckButton(); });
    connect(pAlignPop, &QComboBox::currentIndexChanged, this, [this] { CheckButton(); });
    if (pCSSStylesBtn != nullptr) {
        connect(pCSSStylesBtn, &StyleBevelBtn::Change, this, [this] { CheckButton(); });
        // The button may have no rows yet when Prepare runs; this second try selects the record's
        // style once the list is there.
        connect(pCSSStylesBtn, &StyleBevelBtn::Opened, this, [this] { SelectCSS(); });
    }
    connect(pPathtxt, &FilePathContainer::HandleFileDrop, this,
        [this](const QString& file) { HandleImageFileSelection(file); });
    connect(pChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtn_Action(); });
    connect(pResizeBtn, &QPushButton::clicked, this, [this] { ResizeBtn_Action(); });
    connect(pAltIsTitleCheck, &QCheckBox::clicked, this, [this] { AltIsTitleCheck_Action(); });
    connect(pInlineCB, &QCheckBox::clicked, this, [this] { InlineCB_Action(); });
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { btns_HandleOKPress(); });
    // Clearing the result first makes init return nothing after a cancel.
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] {
        pResult.reset();
        reject();
    });
}

bool ImagewinSettings::eventFilter(QObject* watched, QEvent* event)
{
    // Return is swallowed even while OK is disabled, so the key never adds a line break to the
    // caption.
    if (watched == pCaptionFld && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return in the caption is OK, as the default button's key is elsewhere.
            if (pBtns->OKBtn()->isEnabled())
                pBtns->OKBtn()->click();
            return true;
        }
    }
    // Only copies the text and lets the event go on, since the title field still has to handle its
    // own loss of focus.
    if (watched == pTitleFld && event->type() == QEvent::FocusOut && pAltIsTitleCheck->isChecked())
        pAltFld->setText(pTitleFld->text());
    return ModalTypeWindow::eventFilter(watched, event);
}

void ImagewinSettings::Prepare(const std::optional<ImageRef>& image)
{
    // For a new image the record is a default one, so the same lines below serve both cases.
    const ImageRef record = image.value_or(ImageRef());
    if (!record.ImageName.isEmpty() && pHosts.folders && Globals::HasMainSrcFolder(*pHosts.folders)) {
        const QString folder = Globals::GetImageFolder(*pHosts.folders);
        const QString item = BookFolders::ImageFilePath(*pHosts.folders, record.ImageName);
        if (!folder.isEmpty() && QFileInfo(folder).isDir() && !item.isEmpty()) {
            // Only a file that is really there becomes the current picture. When it is missing,
            // its path is still shown, but pImageFile stays empty and OK remains off until the
            // writer chooses a picture.
            if (QFileInfo(item).isFile()) {
                pImageFile = item;
                pPicName = record.ImageName;
                pPanelFolder = folder;
            }
            pPathtxt->SetFile(item);
        } else {
            pPathtxt->SetFile(folder);
        }
    }
    // The check boxes are connected through clicked, which setChecked does not emit. Filling them
    // here therefore copies no title over the stored alt text, and the alignment row has to be
    // brought in line by the direct call to InlineCB_Action.
    pAltIsTitleCheck->setChecked(record.AltIsTitle);
    pAltFld->setText(record.Alt);
    pCaptionFld->setPlainText(record.Caption);
    pTitleFld->setText(record.Title);
    pInlineCB->setChecked(record.Inline);
    // The stored alt text shows as it was; the title reaches it by a click, a focus loss or OK.
    pAltFld->setReadOnly(record.AltIsTitle);
    InlineCB_Action();
    SetAlignPop(record.InlineAlign);
    pImageID = record.id;
    // A side of 0 or less means no stored size, and its field is left as it is instead of showing
    // "0".
    if (record.Width > 0)
        pWidthFld->setText(Utilities::FormatAsInteger(record.Width));
    if (record.Height > 0)
        pHeightFld->setText(Utilities::FormatAsInteger(record.Height));
    // Kept aside because the style can be selected only once the button has rows; SelectCSS tries
    // now and again when the button reports Opened.
    pPendingCSS = record.CSSStyle;
    SelectCSS();
    if (pHosts.appleBundle)
        pLanguageFolderChk->setChecked(record.inLanguageImageFolder);
    CheckButton();
}

// Returns the edited record after OK and nothing after Cancel.
std::optional<ImageRef> ImagewinSettings::init(const std::optional<ImageRef>& image)
{
    Prepare(image);
    // Hiding the dialog for the resize window ends its modal run; it runs again afterwards.
    pRunning = true;
    do {
        // Reset before each run, so only a Resize during this run asks for another. Pressing
        // Resize and then OK makes two runs: the first ends with the flag set, the second leaves
        // it false and the loop stops.
        pRunAgain = false;
        exec();
    } while (pRunAgain);
    pRunning = false;
    return pResult;
}

void ImagewinSettings::SelectCSS()
{
    // The button lists the definitions once it is shown.
    if (pCSSStylesBtn == nullptr || pPendingCSS.isEmpty() || pCSSStylesBtn->ListCount() == 0)
        return;
    // Starts at row 1 because row 0 stands for no style, as btns_HandleOKPress also reads it.
    for (qint32 row = 1; row < pCSSStylesBtn->ListCount(); ++row) {
        if (Text::Equals(pCSSStylesBtn->RowText(row), pPendingCSS)) {
            pCSSStylesBtn->SetMenuValue(row);
            break;
        }
    }
    // Forgotten after the one search, found or not, so a later Opened cannot override a style the
    // writer has picked since.
    pPendingCSS.clear();
}

// The many change signals lead here, yet the answer depends on pImageFile alone: neither a size
// nor any text is required for OK.
void ImagewinSettings::CheckButton()
{
    const bool hasFile = !pImageFile.isEmpty();
    pBtns->EnableOKBtn(hasFile);
    pResizeBtn->setEnabled(hasFile);
}

void ImagewinSettings::SetAlignPop(const QString& alignment)
{
    // A text that matches no row, an empty one for instance, falls back to the first alignment.
    int index = 0;
    for (int i = 0; i < pAlignPop->count(); ++i) {
        if (Text::Equals(pAlignPop->itemText(i), alignment)) {
            index = i;
            break;
        }
    }
    pAlignPop->setCurrentIndex(index);
}

void ImagewinSettings::ChooseBtn_Action()
{
    if (!pHosts.chooseFile)
        return;
    QString start;
    // With a picture in use the panel opens at the folder remembered for it; otherwise at the
    // folder the host shares through masterFolder, or with no start folder at all.
    if (!pImageFile.isEmpty())
        start = pPanelFolder;
    else if (pHosts.masterFolder != nullptr)
        start = *pHosts.masterFolder;
    const QString file = pHosts.chooseFile(QStringLiteral("Select image"), start, kImageExtensions);
    // The chooser has closed: the dialog takes the keys again, on the field after Choose.
    raise();
    activateWindow();
    QApplication::setActiveWindow(this);
    pWidthFld->setFocus(Qt::OtherFocusReason);
    // An empty path means nothing was chosen, and the picture in use stays.
    if (!file.isEmpty())
        HandleImageFileSelection(file);
}

// Shared by the Choose button and a file drop. Copying, replacing and trashing are left to
// ImageFileSelection; this method carries the outcome into the controls.
void ImagewinSettings::HandleImageFileSelection(const QString& file)
{
    // Written through the host's pointer, so the folder outlives this dialog and can start the
    // next one's panel.
    if (pHosts.masterFolder != nullptr)
        *pHosts.masterFolder = QFileInfo(file).absolutePath();
    ImageFileSelection files(*pHosts.prompts, pHosts.folders);
    files.fileInUse = pHosts.fileInUse;
    files.moveToTrash = pHosts.moveToTrash;
    // pPicName remains the name the dialog was opened with, even after several choices, so each
    // new picture is compared with the original file. Once that file has gone to the Trash, the
    // question about it does not come up again.
    const ImageFileChoice choice = files.Handle(file, pPicName);
    // Empty after a failed copy, so CheckButton below turns OK and Resize off even if a picture
    // was in use before.
    pImageFile = choice.imageFile;
    // The next panel starts where this picture was chosen, not in the folder of its copy.
    pPanelFolder = QFileInfo(file).absolutePath();
    if (choice.showChosen && !pImageFile.isEmpty())
        pPathtxt->SetFile(file);
    ShowSize(choice.size);
    CheckButton();
}

void ImagewinSettings::ShowSize(const QSize& size)
{
    // An unreadable picture leaves the numbers already in the fields.
    if (!size.isValid())
        return;
    pWidthFld->setText(Utilities::FormatAsInteger(size.width()));
    pHeightFld->setText(Utilities::FormatAsInteger(size.height()));
    // Width is focused and selected so that typing replaces it straight away.
    pWidthFld->setFocus();
    pWidthFld->selectAll();
}

void ImagewinSettings::ResizeBtn_Action()
{
    if (pImageFile.isEmpty()) {
        pHosts.prompts->Beep();
        return;
    }
    hide();
    {
        // The inner block ends the sizer's life before the picture's size is read again.
        PicSizerWin sizer(*pHosts.prompts, pHosts.help, pHosts.resizeHelpID, this);
        sizer.init(pImageFile);
    }
    // Read afresh from the file, since resizing may have changed it; the fields would otherwise
    // keep the old numbers.
    ShowSize(QImageReader(pImageFile).size());
    // Shown from here, inside the ending run, the dialog would stay modal to no one.
    if (pRunning)
        pRunAgain = true;
    else
        show();
}

void ImagewinSettings::AltIsTitleCheck_Action()
{
    const bool same = pAltIsTitleCheck->isChecked();
    if (same)
        pAltFld->setText(pTitleFld->text());
    // While the box is checked the alt text follows the title and cannot be typed in. Unchecking
    // keeps the copied text and opens it for editing.
    pAltFld->setReadOnly(same);
    CheckButton();
}

void ImagewinSettings::InlineCB_Action()
{
    // The alignment applies to inline images, so its label and menu are enabled together with the
    // check box. The selected row is kept while they are off.
    const bool on = pInlineCB->isChecked();
    pAlignPop->setEnabled(on);
    pAlignLbl->setEnabled(on);
}

void ImagewinSettings::btns_HandleOKPress()
{
    if (pImageFile.isEmpty() || !QFileInfo(pImageFile).isFile()) {
        // The picture went while the dialog was open: nothing is lost, the writer chooses again.
        pHosts.prompts->myAlert(QStringLiteral("The picture \"") + QFileInfo(pImageFile).fileName()
                + QStringLiteral("\" can no longer be found. Please choose it again."),
            true);
        return;
    }
    // Needed besides the focus-loss copy: Return pressed in the title field can reach OK while the
    // focus is still there, and the alt text would then lag behind the last edits.
    if (pAltIsTitleCheck->isChecked())
        pAltFld->setText(pTitleFld->text());
    ImageRef image;
    // The bare file name is stored, not the path; Prepare builds the path again from the book's
    // folders when the image is next opened.
    image.ImageName = QFileInfo(pImageFile).fileName();
    image.id = pImageID;
    image.Alt = pAltFld->text().trimmed();
    // Stored even when Inline is off, so checking Inline again later brings back the same
    // alignment.
    image.InlineAlign = pAlignPop->currentText();
    image.Caption = pCaptionFld->toPlainText().trimmed();
    image.Title = pTitleFld->text().trimmed();
    image.AltIsTitle = pAltIsTitleCheck->isChecked();
    image.Inline = pInlineCB->isChecked();
    image.Width = Utilities::IntegerVal(pWidthFld->text());
    image.Height = Utilities::IntegerVal(pHeightFld->text());
    // Outside the bundle form the box is hidden, and the flag is stored as false whatever its
    // state.
    image.inLanguageImageFolder = pHosts.appleBundle && pLanguageFolderChk->isChecked();
    // With no button, or with row 0 selected, the record keeps its default style value.
    if (pCSSStylesBtn != nullptr && pCSSStylesBtn->MenuValue() > 0)
        image.CSSStyle = pCSSStylesBtn->RowText(pCSSStylesBtn->MenuValue());
    // Must be set before accept, which ends the modal run and lets init return it.
    pResult = image;
    accept();
}
