#pragma once

// The "Image information" dialog: the writer chooses an image's picture (copied into the book's
// images folder at once) and describes it: size, CSS class, inline alignment, title, alt text,
// caption and, in an Apple Help bundle, the local image folder. It edits a copy: init returns a
// new record on OK and none on Cancel, and never touches the page.

#include "model/BookFolders.h"
#include "model/ImageRef.h"
#include "ui/dialogs/ModalTypeWindow.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FilePathContainer;
class LibrariesHost;
class LibraryStore;
class MenusHost;
class NumsOnlyEditField;
class OKCancelCC;
class PlaceholderAwareGlossaryEditField;
class PlaceholderAwareGlossaryTextArea;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class ShowHelpBtn;
class StyleBevelBtn;
class UserPrompts;

struct ImageDialogHosts {
    UserPrompts* prompts = nullptr;
    LibrariesHost* libraries = nullptr;
    MenusHost* help = nullptr;
    // The help topic "Adding images to a page".
    QString helpID;
    // The resize window's help topic, "Resizing an image".
    QString resizeHelpID;
    // The selected book's folders; nullopt when there is no project window.
    std::optional<BookFolderState> folders;
    // The current book is built as an Apple Help bundle for the help viewer.
    bool appleBundle = false;
    // The folder of the last picture chosen in this run, where "Select image" starts; may be null.
    QString* masterFolder = nullptr;
    // The open panel: a file of the given name extensions, or the empty text.
    std::function<QString(const QString& prompt, const QString& startFolder, const QStringList& extensions)> chooseFile;
    // Whether a tag other than the edited one names a file of the images folder.
    std::function<bool(const QString& name)> fileInUse;
    std::function<bool(const QString& path)> moveToTrash;
};

class ImagewinSettings final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImagewinSettings)
public:
    static inline const QStringList kImageExtensions
        = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif") };
    static inline const QStringList kAlignments
        = { QStringLiteral("default"), QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
              QStringLiteral("top"), QStringLiteral("texttop"), QStringLiteral("middle"), QStringLiteral("absmiddle"),
              QStringLiteral("baseline"), QStringLiteral("bottom"), QStringLiteral("absbottom") };

    explicit ImagewinSettings(ImageDialogHosts hosts, QWidget* parent = nullptr);
    ~ImagewinSettings() override;

    // Fills the form from the record (a new image for none), runs the dialog and returns the
    // record OK built, or none.
    std::optional<ImageRef> init(const std::optional<ImageRef>& image);
    // Fills the form without running it.
    void Prepare(const std::optional<ImageRef>& image);

    // The chosen or dropped picture, as the Choose button's panel hands it over.
    void HandleImageFileSelection(const QString& file);

    QString imageFile() const { return pImageFile; }
    const std::optional<ImageRef>& result() const { return pResult; }

    FilePathContainer* pathtxt() const { return pPathtxt; }
    PlaceholderAwareGlossaryEditField* ef(int index) const { return index == 0 ? pAltFld : pTitleFld; }
    PlaceholderAwareGlossaryTextArea* CaptionFld() const { return pCaptionFld; }
    NumsOnlyEditField* WidthFld() const { return pWidthFld; }
    NumsOnlyEditField* HeightFld() const { return pHeightFld; }
    QComboBox* AlignPop() const { return pAlignPop; }
    QLabel* AlignLbl() const { return pAlignLbl; }
    OKCancelCC* btns() const { return pBtns; }
    QPushButton* ChooseBtn() const { return pChooseBtn; }
    QPushButton* ResizeBtn() const { return pResizeBtn; }
    QCheckBox* AltIsTitleCheck() const { return pAltIsTitleCheck; }
    QCheckBox* InlineCB() const { return pInlineCB; }
    QCheckBox* LanguageFolderChk() const { return pLanguageFolderChk; }
    StyleBevelBtn* CSSStylesBtn() const { return pCSSStylesBtn; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ConnectControls();
    void CheckButton();
    void SelectCSS();
    void SetAlignPop(const QString& alignment);
    void ChooseBtn_Action();
    void ResizeBtn_Action();
    void AltIsTitleCheck_Action();
    void InlineCB_Action();
    void btns_HandleOKPress();
    void ShowSize(const QSize& size);

    ImageDialogHosts pHosts;
    std::shared_ptr<const LibraryStore> pLibrary;
    QString pImageFile;
    qint32 pImageID = 0;
    QString pPicName;
    // The folder the picture was taken from, where the next "Select image" panel starts.
    QString pPanelFolder;
    // The record's CSS definition, chosen once the button lists them.
    QString pPendingCSS;
    std::optional<ImageRef> pResult;
    // init's modal run is going on; once resizing ended it, it runs once more.
    bool pRunning = false;
    bool pRunAgain = false;

    FilePathContainer* pPathtxt = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
    QCheckBox* pLanguageFolderChk = nullptr;
    QPushButton* pChooseBtn = nullptr;
    NumsOnlyEditField* pWidthFld = nullptr;
    NumsOnlyEditField* pHeightFld = nullptr;
    StyleBevelBtn* pCSSStylesBtn = nullptr;
    QPushButton* pResizeBtn = nullptr;
    QCheckBox* pInlineCB = nullptr;
    QLabel* pAlignLbl = nullptr;
    QComboBox* pAlignPop = nullptr;
    PlaceholderAwareGlossaryEditField* pTitleFld = nullptr;
    QCheckBox* pAltIsTitleCheck = nullptr;
    PlaceholderAwareGlossaryEditField* pAltFld = nullptr;
    PlaceholderAwareGlossaryTextArea* pCaptionFld = nullptr;
    OKCancelCC* pBtns = nullptr;
};
