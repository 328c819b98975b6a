/*
 * Loads one picture, shows it scaled and writes the scaled result to a file. Prepare has to
 * succeed before the window runs, since it fills the canvas, the size labels and the save type.
 * The canvas holds the full picture and the percentage; a new percentage goes to the canvas first,
 * and the labels and Save then both ask it for the scaled picture, so the size shown is the size
 * written.
 */
#include "windows/images/PicSizerWin.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "ui/FontFamilies.h"
#include "ui/controls/ShowHelpBtn.h"
#include "windows/images/PictureCanvas.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSaveFile>

namespace {

// The size at which the coordinates in resizeEvent hold; it adds the difference from this size to
// them.
constexpr int kSizerWidth = 532;
constexpr int kSizerHeight = 313;

} // namespace

PicSizerWin::PicSizerWin(UserPrompts& prompts, MenusHost* help, const QString& helpID, QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompts(prompts)
{
    setObjectName(QStringLiteral("PicSizerWin"));
    setWindowTitle(QStringLiteral("Resize Image"));
    // Closed only by its buttons (and Escape): no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setMinimumSize(460, 300);
    resize(kSizerWidth, kSizerHeight);
    const QFont small = FontFamilies::SmallSystem();

    pPicRect = new QFrame(this);
    pPicRect->setObjectName(QStringLiteral("PicRect"));
    pPicRect->setStyleSheet(QStringLiteral("#PicRect { background: white; border: 1px solid black; }"));
    pPicCan = new PictureCanvas(pPicRect);
    pPicCan->setGeometry(5, 5, 522, 212);

    pSaveBtn = new QPushButton(QStringLiteral("Save"), this);
    pSaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    pSaveBtn->setAutoDefault(false);
    pLbl = new QLabel(QStringLiteral("Resize:"), this);
    pLbl->setFont(small);
    pMagPop = new QComboBox(this);
    pMagPop->setObjectName(QStringLiteral("MagPop"));
    pMagPop->setAccessibleName(QStringLiteral("Resize"));
    pMagPop->setFont(small);
    // Runs from 2 * 5 = 10% to 20 * 5 = 100%, so the last entry, selected below, is the unscaled
    // picture.
    for (int i = 2; i <= 20; ++i)
        pMagPop->addItem(QString::number(i * 5) + u'%');
    pMagPop->setCurrentIndex(pMagPop->count() - 1);
    pLbl->setBuddy(pMagPop);
    const QStringList captions = { QString(), QString(), QStringLiteral("Width:"), QStringLiteral("Height:") };
    for (int i = 0; i < 4; ++i) {
        pSt[i] = new QLabel(captions[i], this);
        pSt[i]->setObjectName(QStringLiteral("st%1").arg(i));
        pSt[i]->setFont(small);
    }
    pSaveTypePop = new QComboBox(this);
    pSaveTypePop->setObjectName(QStringLiteral("SaveTypePop"));
    pSaveTypePop->setAccessibleName(QStringLiteral("Save type"));
    pSaveTypePop->setFont(small);
    pSaveTypePop->addItems({ QStringLiteral("Save as JPG"), QStringLiteral("Save as PNG") });
    pDoneBtn = new QPushButton(QStringLiteral("Done"), this);
    pDoneBtn->setObjectName(QStringLiteral("DoneBtn"));
    pDoneBtn->setAutoDefault(false);
    SetCancelButton(pDoneBtn);
    pHelpBtn = new ShowHelpBtn(help, this);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setText(QStringLiteral("?"));
    pHelpBtn->setAccessibleName(QStringLiteral("Help"));
    pHelpBtn->setFocusPolicy(Qt::NoFocus);
    pHelpBtn->HelpID = helpID;
    pHelpBtn->WinHelp = helpID;

    // Connected only after the pop-up is filled and set, so building the window does not run
    // MagPop_Change while the canvas is still empty.
    connect(pMagPop, &QComboBox::currentIndexChanged, this, [this] { MagPop_Change(); });
    connect(pSaveBtn, &QPushButton::clicked, this, [this] { SaveBtn_Action(); });
    connect(pDoneBtn, &QPushButton::clicked, this, [this] { accept(); });
}

QLabel* PicSizerWin::st(int index) const { return index >= 0 && index < 4 ? pSt[index] : nullptr; }

// Qt holds back a hidden widget's resize event until it is shown, so the resize in the constructor
// does not get here before the controls exist. The offsets may be negative: at the minimum of 460
// by 300, dx is -72 and dy is -13, which puts Save at 268, 254.
void PicSizerWin::resizeEvent(QResizeEvent* event)
{
    ModalTypeWindow::resizeEvent(event);
    // The frame follows the window; the row below it keeps its distance from the bottom, the
    // buttons from the bottom right corner.
    const int dx = width() - kSizerWidth;
    const int dy = height() - kSizerHeight;
    pPicRect->setGeometry(0, 0, kSizerWidth + dx, 222 + dy);
    pSaveBtn->setGeometry(340 + dx, 267 + dy, 80, 20);
    pLbl->setGeometry(20, 267 + dy, 37, 20);
    pMagPop->setGeometry(69, 267 + dy, 66, 20);
    pSt[2]->setGeometry(20, 234 + dy, 37, 20);
    pSt[3]->setGeometry(129, 234 + dy, 42, 20);
    pSt[0]->setGeometry(63, 234 + dy, 54, 20);
    pSt[1]->setGeometry(173, 234 + dy, 54, 20);
    pSaveTypePop->setGeometry(148, 267 + dy, 100, 20);
    pDoneBtn->setGeometry(432 + dx, 267 + dy, 80, 20);
    pHelpBtn->setGeometry(488 + dx, 231 + dy, 24, 24);
}

QString PicSizerWin::SuggestedName(const QString& fileName, const QString& ext)
{
    // Only the last dot counts: "a.b.PNG" with "JPG" gives "a.b.jpg", and "photo" without a dot
    // gives "photo.jpg".
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return (dot < 0 ? fileName : fileName.left(dot)) + u'.' + ext.toLower();
}

bool PicSizerWin::Prepare(const QString& file)
{
    if (file.isEmpty()) {
        pPrompts.Beep();
        reject();
        return false;
    }
    pFile = file;
    QImageReader reader(file);
    const QSize size = reader.size();
    QImage picture;
    // The size is asked for before decoding, so an oversized picture is turned away without
    // allocating its pixels. The product is taken in 64 bits because two large sides can overflow
    // 32; 8192 by 8192 is exactly the limit and still passes. A reader that reports no size leaves
    // the picture null as well.
    if (size.isValid() && qint64(size.width()) * size.height() <= kMaxPixels)
        picture = reader.read();
    if (picture.isNull()) {
        pPrompts.Beep();
        return false;
    }
    pPicCan->init(picture, SelectedMagnification());
    ShowPictureDimensions();
    // Index 1 is PNG and 0 is JPG in the order the constructor adds them, so a GIF, for example,
    // starts as JPG.
    pSaveTypePop->setCurrentIndex(Text::EndsWith(QFileInfo(file).fileName(), u".png") ? 1 : 0);
    return true;
}

void PicSizerWin::init(const QString& file)
{
    if (Prepare(file))
        exec();
}

// "45%" gives 45. With nothing selected the text is empty and gives 0, which the canvas treats as
// 100.
qint32 PicSizerWin::SelectedMagnification() const { return pMagPop->currentText().remove(u'%').toInt(); }

void PicSizerWin::MagPop_Change()
{
    pPicCan->SetMagnification(SelectedMagnification());
    ShowPictureDimensions();
}

void PicSizerWin::ShowPictureDimensions()
{
    // Measures the picture Save would write instead of computing the size again; when there is
    // none, the labels keep their text.
    const QImage picture = pPicCan->GetPicture();
    if (picture.isNull())
        return;
    pSt[0]->setText(QString::number(picture.width()) + QStringLiteral(" px"));
    pSt[1]->setText(QString::number(picture.height()) + QStringLiteral(" px"));
}

void PicSizerWin::SaveBtn_Action()
{
    if (pSaveTypePop->currentIndex() < 0)
        return;
    const QString text = pSaveTypePop->currentText();
    if (text.isEmpty()) {
        pPrompts.Beep();
        return;
    }
    // The last word of the entry is the type: "Save as JPG" gives "JPG". A new entry must keep
    // that form and be known to SavePicture.
    SavePicture(text.section(u' ', -1));
}

void PicSizerWin::SavePicture(const QString& ext)
{
    if (pFile.isEmpty()) {
        pPrompts.Beep();
        return;
    }
    const QImage picture = pPicCan->GetPicture();
    const QFileInfo info(pFile);
    if (picture.isNull() || !info.absoluteDir().exists()) {
        pPrompts.Beep();
        return;
    }
    const QString target = pPrompts.ChooseSaveFile(
        QStringLiteral("Save image file"), info.absoluteDir().filePath(SuggestedName(info.fileName(), ext)));
    if (target.isEmpty())
        return;
    // The type is settled before the target is opened, so an unknown one ends here without
    // touching a file.
    const bool jpeg = Text::Equals(ext, QStringLiteral("JPG"));
    if (!jpeg && !Text::Equals(ext, QStringLiteral("PNG")))
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves an existing file as it was, even the picture's own.
    QSaveFile out(target);
    // The chain stops at the first failure, so commit runs only after a complete write. JPEG has
    // no alpha channel, hence the opaque format; PNG keeps transparency.
    const bool written = out.open(QIODevice::WriteOnly)
        && (jpeg ? picture.convertToFormat(QImage::Format_RGB32).save(&out, "JPG", -1) : picture.save(&out, "PNG"))
        && out.commit();
    if (!written)
        pPrompts.myAlert(QStringLiteral("The picture could not be saved as \"") + QFileInfo(target).fileName()
                + QStringLiteral("\"."),
            true);
}
