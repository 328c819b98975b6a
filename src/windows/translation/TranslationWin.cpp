/*
 * Asks for a translation folder in a modal window and returns the path. A remembered, chosen or
 * dropped folder goes through SetFolder, which keeps the result, the OK button, the path display
 * and the stored preference in step. The init call offers the remembered folder, blocks in exec
 * and returns whatever result is left. Cancel empties that result, while reject leaves it alone.
 */
#include "windows/translation/TranslationWin.h"

#include "foundation/UserPrompts.h"
#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "platform/SaveInfo.h"
#include "ui/dialogs/FilePathContainer.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {

// Base64 in lines of 76 characters, as the preference has always been written.
QString WrappedBase64(const QByteArray& data)
{
    // Each line of 76 characters carries 57 bytes; 100 characters give lines of 76 and 24, with no
    // newline after the last. The newlines do no harm on reading, as fromBase64 skips characters
    // outside its alphabet.
    const QString text = QString::fromLatin1(data.toBase64());
    QStringList lines;
    for (qsizetype at = 0; at < text.size(); at += 76)
        lines.append(text.mid(at, 76));
    return lines.join(u'\n');
}

} // namespace

TranslationWin::TranslationWin(UserPrompts& prompts, QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompts(prompts)
{
    setWindowTitle(QStringLiteral("Apply Translation"));
    setMinimumSize(64, 64);
    // Qt holds back the resize event of a hidden widget until it is shown, by which time the child
    // pointers used in resizeEvent are set.
    resize(385, 204);

    pLbl = new QLabel(QStringLiteral("Translation Files Folder"), this);
    pLbl->setGeometry(20, 14, 345, 20);
    pPath = new FilePathContainer(this);
    pPath->setGeometry(20, 46, 345, 52);
    pPath->setToolTip(QStringLiteral("Folder containing translation files to apply"));
    pPath->setAccessibleName(QStringLiteral("Translation Files Folder"));
    pPath->init({}, true);
    pChooseBtn = new QPushButton(QStringLiteral("Choose"), this);
    pChooseBtn->setGeometry(285, 110, 80, 20);
    pChooseBtn->setAutoDefault(false);
    pBtns = new OKCancelCC(this);
    pBtns->setGeometry(0, 158, 385, 40);
    SetCancelButton(pBtns->CancelBtn());
    setTabOrder(pPath, pChooseBtn);
    setTabOrder(pChooseBtn, pBtns);

    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] { done(Accepted); });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] {
        // Cleared here and not in reject, because the two ways out differ: init returns an empty
        // string after Cancel. The preference keeps the folder all the same.
        pResult.clear();
        done(Rejected);
    });
    connect(pChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtn_Action(); });
    connect(pPath, &FilePathContainer::HandleFileDrop, this, [this](const QString& item) {
        // A dropped file is ignored and the earlier choice stays.
        if (QFileInfo(item).isDir())
            SetFolder(item);
    });
}

void TranslationWin::resizeEvent(QResizeEvent* event)
{
    // Repeats the constructor's geometry for the current size: at 385 by 204 the button's left
    // edge is 385 - 100 = 285 and the bottom row starts at 204 - 46 = 158. A change to one set of
    // numbers needs the same change in the other.
    ModalTypeWindow::resizeEvent(event);
    const int w = width();
    const int h = height();
    pLbl->setGeometry(20, 14, w - 40, 20);
    pPath->setGeometry(20, 46, w - 40, 52);
    pChooseBtn->setGeometry(w - 100, 110, 80, 20);
    pBtns->setGeometry(0, h - 46, w, 40);
}

QString TranslationWin::RememberedFolder()
{
    const QString stored = Preferences::StringValue(PreferenceKeys::kLastTranslationsFolder, QString());
    if (stored.isEmpty())
        return {};
    const QString folder = SaveInfo::Resolve(QByteArray::fromBase64(stored.toLatin1()));
    const QFileInfo info(folder);
    return !folder.isEmpty() && info.isDir() && info.exists() ? info.absoluteFilePath() : QString();
}

QString TranslationWin::init(const std::shared_ptr<BookSettings>& book)
{
    pBook = book;
    if (!book) {
        pPrompts.Beep();
        close();
        return {};
    }
    // Going through SetFolder also enables OK, so the remembered folder can be accepted without
    // choosing again.
    if (const QString folder = RememberedFolder(); !folder.isEmpty())
        SetFolder(folder);
    exec();
    return pResult;
}

void TranslationWin::SetFolder(const QString& folder)
{
    pResult = folder;
    pBtns->EnableOKBtn(!pResult.isEmpty());
    pPath->SetFile(pResult);
    Preferences::SetStringValue(PreferenceKeys::kLastTranslationsFolder,
        pResult.isEmpty() ? QString() : WrappedBase64(SaveInfo::Make(pResult)));
}

void TranslationWin::reject() { done(Rejected); }

void TranslationWin::ChooseBtn_Action()
{
    QString start;
    if (pBook && !pBook->SrcFolder().isEmpty())
        start = QFileInfo(QDir::cleanPath(pBook->SrcFolder())).absolutePath();
    // The dialog starts in the parent of the book's source folder. The path is cleaned first
    // because a trailing slash would change the answer: "/books/guide/" becomes "/books/guide" and
    // gives "/books", where the uncleaned path would give "/books/guide".
    const QString prompt = QStringLiteral("Locate translation files folder");
    const QString title = QStringLiteral("Translation Files Folder");
    const QString chosen = chooseFolder
        ? chooseFolder(prompt, title, start)
        : QFileDialog::getExistingDirectory(this, title + QStringLiteral(": ") + prompt, start);
    SetFolder(chosen);
}
