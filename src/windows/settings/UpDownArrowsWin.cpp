/*
 * Runs a modal dialog that assigns one image file to an "Up" button and one to a "Down" button.
 * init fills both rows, runs the dialog and returns the paths. Dropping, choosing and clearing a
 * file all end in the same two handlers, which keep the shown row and the stored path in step.
 * Leaving goes through done, which asks first while either path is empty.
 */
#include "windows/settings/UpDownArrowsWin.h"

#include "foundation/UserPrompts.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/FocusedButtonReturn.h"
#include "windows/settings/SettingsContainerInterface.h"

#include <QLabel>
#include <QPushButton>

namespace {

// The drop rows take these bare extensions and the file dialog takes the patterns below, so a new
// image type has to be added to both lists.
const QStringList kImageExtensions
    = { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("gif") };
const QStringList kImagePatterns
    = { QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"), QStringLiteral("*.gif") };

QPushButton* Button(const char* caption, QWidget* parent, int top)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setGeometry(500, top, 80, 24);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in the dialog
    // could then press one of them.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// The window hints leave a title bar without a close button; Escape still reaches done through
// reject.
UpDownArrowsWin::UpDownArrowsWin(UserPrompts& prompts, SettingsDialogs& dialogs, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , pPrompts(prompts)
    , pDialogs(dialogs)
{
    setObjectName(QStringLiteral("UpDownArrowsWin"));
    setFixedSize(600, 205);
    FocusedButtonReturn::Install(this);
    auto* upLabel = new QLabel(QStringLiteral("\"Up\" button:"), this);
    upLabel->setGeometry(10, 14, 110, 20);
    upLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pUpFilePath = new FilePathContainer(this);
    pUpFilePath->setGeometry(132, 14, 356, 52);
    pUpFilePath->setAccessibleName(QStringLiteral("Up button image"));
    pUpChooseBtn = Button("Choose", this, 14);
    pUpClearBtn = Button("Clear", this, 46);
    auto* dnLabel = new QLabel(QStringLiteral("\"Down\" button:"), this);
    dnLabel->setGeometry(10, 89, 110, 20);
    dnLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pDnFilePath = new FilePathContainer(this);
    pDnFilePath->setGeometry(132, 89, 356, 52);
    pDnFilePath->setAccessibleName(QStringLiteral("Down button image"));
    pDnChooseBtn = Button("Choose", this, 89);
    pDnClearBtn = Button("Clear", this, 121);
    pDoneBtn = Button("Done", this, 165);
    pUpFilePath->init(kImageExtensions, false);
    pDnFilePath->init(kImageExtensions, false);

    connect(pUpFilePath, &FilePathContainer::HandleFileDrop, this, &UpDownArrowsWin::HandleUpImgFileSelection);
    connect(pDnFilePath, &FilePathContainer::HandleFileDrop, this, &UpDownArrowsWin::HandleDnImgFileSelection);
    // The file dialog opens over this one, which stays shown: hiding it would end its modal run.
    connect(pUpChooseBtn, &QPushButton::clicked, this, [this] {
        const QString file = pDialogs.ChooseFile(QStringLiteral("Choose a file for the \"Up\" image"), kImagePatterns);
        // An empty answer keeps the present image, whereas Clear passes an empty path to the
        // handler to remove it.
        if (!file.isEmpty())
            HandleUpImgFileSelection(file);
    });
    connect(pDnChooseBtn, &QPushButton::clicked, this, [this] {
        const QString file
            = pDialogs.ChooseFile(QStringLiteral("Choose a file for the \"Down\" image"), kImagePatterns);
        if (!file.isEmpty())
            HandleDnImgFileSelection(file);
    });
    connect(pUpClearBtn, &QPushButton::clicked, this, [this] { HandleUpImgFileSelection(QString()); });
    connect(pDnClearBtn, &QPushButton::clicked, this, [this] { HandleDnImgFileSelection(QString()); });
    connect(pDoneBtn, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
}

void UpDownArrowsWin::HandleUpImgFileSelection(const QString& file)
{
    pUpFilePath->SetFile(file);
    // The row only shows the file; this member is what done tests and init returns.
    UpImgFile = file;
}

void UpDownArrowsWin::HandleDnImgFileSelection(const QString& file)
{
    pDnFilePath->SetFile(file);
    DnImgFile = file;
}

// exec returns only after done lets the dialog close. The pair holds the down image first, the
// reverse of the parameters, and it is returned whatever the dialog's result, so leaving with
// Escape also keeps the changes.
std::pair<QString, QString> UpDownArrowsWin::init(const QString& up, const QString& down)
{
    HandleDnImgFileSelection(down);
    HandleUpImgFileSelection(up);
    exec();
    return { DnImgFile, UpImgFile };
}

// Overrides the function that accept and reject both end in. Returning without calling
// QDialog::done keeps the dialog open and its modal run going. With both files assigned the
// condition stops early and no question is shown.
void UpDownArrowsWin::done(int result)
{
    // Every way out asks while a file is unassigned; Yes stays.
    if ((UpImgFile.isEmpty() || DnImgFile.isEmpty())
        && pPrompts.MyConfirmExplained(QStringLiteral("Finish assigning files?"),
            QStringLiteral("You have not assigned files for both the Up and Down images. Would you like to continue "
                           "working in this window?"),
            false))
        return;
    QDialog::done(result);
}
