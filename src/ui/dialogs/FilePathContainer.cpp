/*
 * Shows a path and screens what is dropped on it. Drag enter and drop both ask DroppedItem, which
 * takes the first URL and passes its local path to AcceptsDrop, so the two stages judge by the
 * same rule. An accepted drop is only signalled; the text and the stored path change when the host
 * calls SetFile.
 */
#include "ui/dialogs/FilePathContainer.h"

#include "platform/FilesAndFolders.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QVBoxLayout>

FilePathContainer::FilePathContainer(QWidget* parent)
    : QFrame(parent)
    , pPathtext(new QLabel(this))
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setMinimumSize(60, 30);
    resize(200, 68);

    pPathtext->setWordWrap(true);
    pPathtext->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pPathtext->setTextInteractionFlags(Qt::NoTextInteraction);
    QFont small = pPathtext->font();
    // Relative to the inherited font: 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    pPathtext->setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(pPathtext);
    setAccessibleName(QStringLiteral("Path"));
}

void FilePathContainer::init(const QStringList& extensions, bool folders)
{
    pExtensions = extensions;
    pFolders = folders;
    // With no extensions and no folders nothing could be accepted, so drops are switched off
    // altogether.
    setAcceptDrops(folders || !extensions.isEmpty());
}

bool FilePathContainer::AcceptsDrop(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // Folders are settled here, so an extension in a folder's name plays no part.
    if (info.isDir())
        return pFolders;
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    // Extensions are listed without the dot, and only the last one counts: "a.tar.GZ" has its last
    // dot at 5, leaving "GZ", which matches "gz" but not "tar.gz". A name without a dot is
    // refused.
    return dot >= 0 && pExtensions.contains(name.mid(dot + 1), Qt::CaseInsensitive);
}

void FilePathContainer::SetFile(const QString& item)
{
    // The label gets the path as CleanShellPath gives it, while file() returns the item just as it
    // was passed.
    pPathtext->setText(item.isEmpty() ? QString() : Globals::CleanShellPath(item));
    pFile = item;
}

void FilePathContainer::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DroppedItem(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void FilePathContainer::dropEvent(QDropEvent* event)
{
    const QString item = DroppedItem(event->mimeData());
    if (item.isEmpty())
        return;
    event->acceptProposedAction();
    Q_EMIT HandleFileDrop(item);
}

QString FilePathContainer::DroppedItem(const QMimeData* mime) const
{
    if (mime == nullptr || !mime->hasUrls() || mime->urls().isEmpty())
        return {};
    // Later URLs are not tried, even when the first is remote or of a kind the field refuses.
    const QUrl first = mime->urls().constFirst();
    if (!first.isLocalFile())
        return {};
    const QString path = first.toLocalFile();
    return AcceptsDrop(path) ? path : QString();
}
