/*
 * Passes the user's choice of a path on to a host and shows what the host hands back. A click or
 * an accepted drop leaves as a signal, and the path shown changes when SetFile is called, so an
 * item the host refuses leaves the old one on show. init decides the kind of row, and with it the
 * caption, the first path and whether drops must be folders or files.
 */
#include "windows/settings/FolderSelectorContainer.h"

#include "model/BookSettings.h"
#include "ui/dialogs/FilePathContainer.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

FolderSelectorContainer::FolderSelectorContainer(QWidget* parent)
    : QWidget(parent)
    , pSt(new QLabel(QStringLiteral("label"), this))
    , pPath(new FilePathContainer(this))
    , pChooseBtn(new QPushButton(QStringLiteral("Choose"), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pSt->setMinimumWidth(120);
    pSt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(pSt);
    layout->addWidget(pPath, 1);
    // In a dialog a push button is auto-default, so Return pressed in a field could set off
    // Choose.
    pChooseBtn->setAutoDefault(false);
    layout->addWidget(pChooseBtn);
    pPath->init({}, true);
    connect(pChooseBtn, &QPushButton::clicked, this, [this] {
        // With a direct connection the host's slot has finished when the emit returns, so a modal
        // chooser is closed before the focus is taken back.
        Q_EMIT HandleChooseBtnClick();
        ReturnFromChooser();
    });
    connect(pPath, &FilePathContainer::HandleFileDrop, this, [this](const QString& item) {
        // A folder row takes a drop that is a folder; a file row takes one that is not, which
        // includes a path that does not exist.
        if (QFileInfo(item).isDir() != pTakesFiles)
            Q_EMIT HandleFolderItemDrop(item);
    });
}

void FolderSelectorContainer::init(const QString& identifier, const BookSettings* book)
{
    contType = identifier;
    const auto is
        = [&identifier](const char* kind) { return identifier.compare(QLatin1String(kind), Qt::CaseInsensitive) == 0; };
    QString caption;
    QString tip;
    QString item;
    // Source and destination are shown if they exist as folders; an image folder or style sheet is
    // shown even when it is gone from disk.
    bool mustExist = false;
    if (is("srcfolder")) {
        caption = QStringLiteral("Source folder:");
        tip = QStringLiteral("Select a folder where content source files are/will be stored");
        item = book != nullptr ? book->SrcFolder() : QString();
        mustExist = true;
    } else if (is("dstfolder")) {
        caption = QStringLiteral("Destination folder:");
        tip = QStringLiteral("Choose a folder for storing final output");
        item = book != nullptr ? book->DestFolder() : QString();
        mustExist = true;
    } else if (is("imgfolder")) {
        caption = QStringLiteral("Image folder:");
        item = book != nullptr ? book->ImageFolder : QString();
    } else if (is("customcontentsCSSFileIdentifier")) {
        caption = QStringLiteral("Contents CSS File:");
        item = book != nullptr ? book->CustomContentsCSSFile : QString();
        // The contents style sheet is a file: style sheets are dropped, not folders.
        pTakesFiles = true;
        pPath->init({ QStringLiteral("css") }, false);
    } else {
        return;
    }
    pSt->setText(caption);
    // The colon is cut for screen readers: "Source folder:" becomes "Source folder", and the
    // button "Choose Source folder".
    pPath->setAccessibleName(caption.chopped(1));
    if (!tip.isEmpty())
        pChooseBtn->setToolTip(tip);
    pChooseBtn->setAccessibleName(QStringLiteral("Choose ") + caption.chopped(1));
    if (!item.isEmpty() && (!mustExist || QFileInfo(item).isDir()))
        SetFile(item);
}

void FolderSelectorContainer::ReturnFromChooser()
{
    // The chooser (and any alert refusing its folder) has closed: its window takes the keys
    // again, on the Choose button that opened it.
    QWidget* host = window();
    host->raise();
    host->activateWindow();
    QApplication::setActiveWindow(host);
    pChooseBtn->setFocus(Qt::OtherFocusReason);
}

void FolderSelectorContainer::SetFile(const QString& item)
{
    pPath->SetFile(item);
    pPath->setToolTip(item);
}
