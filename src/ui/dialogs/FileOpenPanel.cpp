/*
 * Shows a file or folder panel without blocking and reports its outcome once. Both constructors
 * set the file mode and then call Begin, which registers the asking window, installs the filter
 * proxy and opens the panel. When the panel finishes, savePanelDidEnd packs the outcome into
 * shared results, schedules the panel's deletion and tells the registered receivers, on cancel as
 * well as on acceptance.
 */
#include "ui/dialogs/FileOpenPanel.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

#include <algorithm>

namespace {

// Hands each row the panel would list to the panel's filter.
class PanelFilterProxy final : public QSortFilterProxyModel {
public:
    PanelFilterProxy(const OpenPanelFilter& panelFilter, QObject* parent)
        : QSortFilterProxyModel(parent)
        , filter(panelFilter)
    {
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only a file system model can supply the file information the filter needs; rows of
        // another model are let through.
        if (files == nullptr)
            return true;
        return filter.shouldShowFilename(files->fileInfo(files->index(row, 0, parent)));
    }

private:
    // Refers to the FileOpenPanel's own filter rather than a copy, so that object must outlive the
    // listing.
    const OpenPanelFilter& filter;
};

} // namespace

FileOpenPanel::FileOpenPanel(const QString& message, const QString& startFolder, const QString& defaultName,
    const QStringList& types, const QStringList& extensions, const QString& tag, QWidget* window, bool /*flag*/,
    bool multiple, bool folders)
    : pPanel(new QFileDialog)
    , CallerMethod(tag)
{
    pFilter.SavedFileTypes = types;
    pFilter.FileExtensions = extensions;
    // With neither types nor extensions given there is nothing to restrict by. The filter is
    // filled before Begin, since Begin opens the panel.
    pFilter.AllTypes = types.isEmpty() && extensions.isEmpty();
    // The folder mode takes precedence; multiple is consulted only for files.
    if (folders)
        pPanel->setFileMode(QFileDialog::Directory);
    else
        pPanel->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    Begin(window, message, startFolder, defaultName);
}

FileOpenPanel::FileOpenPanel(const QString& message, const QString& startFolder, const QString& defaultName,
    const QString& tag, QWidget* window, bool /*flag*/, bool /*multiple*/)
    : pPanel(new QFileDialog)
    , CallerMethod(tag)
{
    pPanel->setFileMode(QFileDialog::Directory);
    pPanel->setOption(QFileDialog::ShowDirsOnly);
    pPanel->setLabelText(QFileDialog::Accept, QStringLiteral("Select"));
    Begin(window, message, startFolder, defaultName);
}

// The panel has no parent, so it is deleted here. Once its deferred deletion has run, the QPointer
// is null and the delete does nothing.
FileOpenPanel::~FileOpenPanel()
{
    // The application's last panel may outlive the application; its window is gone with it.
    if (QCoreApplication::instance() != nullptr)
        delete pPanel;
}

void FileOpenPanel::Begin(
    QWidget* window, const QString& message, const QString& startFolder, const QString& defaultName)
{
    SrcWin = window;
    if (auto* receiver = dynamic_cast<Receiver*>(window)) {
        // The Receiver pointer is captured now because by the time destroyed is emitted the window
        // is only a QObject and could no longer be cast.
        AddNotifier(receiver);
        // A window that goes away before the panel ends is not told.
        connect(window, &QObject::destroyed, this, [this, receiver] { RemoveNotifier(receiver); });
    }
    // Qt's own panel, so that the filter below decides what is listed.
    pPanel->setOption(QFileDialog::DontUseNativeDialog);
    pPanel->setProxyModel(new PanelFilterProxy(pFilter, pPanel));
    pPanel->setWindowTitle(message);
    if (!startFolder.isEmpty())
        pPanel->setDirectory(startFolder);
    if (!defaultName.isEmpty())
        pPanel->selectFile(defaultName);
    // Connected before open(), and finished covers acceptance and cancelling alike.
    connect(pPanel, &QFileDialog::finished, this, &FileOpenPanel::savePanelDidEnd);
    pPanel->open();
}

void FileOpenPanel::AddNotifier(Receiver* receiver)
{
    // A receiver added twice is registered once and so told once; null is ignored.
    if (receiver != nullptr && std::find(Receivers.begin(), Receivers.end(), receiver) == Receivers.end())
        Receivers.push_back(receiver);
}

void FileOpenPanel::NotifyAll(const Notification& notification)
{
    // A receiver may unregister itself while it is told.
    const std::vector<Receiver*> receivers = Receivers;
    for (Receiver* receiver : receivers)
        receiver->HandleNotification(notification);
}

void FileOpenPanel::RemoveNotifier(Receiver* receiver)
{
    // An unknown receiver is no error: a window may have unregistered itself before its destroyed
    // signal brings it here again. Only the address is compared.
    const auto found = std::find(Receivers.begin(), Receivers.end(), receiver);
    if (found != Receivers.end())
        Receivers.erase(found);
}

void FileOpenPanel::HandleNotification(const Notification& /*notification*/) { }

void FileOpenPanel::savePanelDidEnd(int buttonCode)
{
    auto results = std::make_shared<OpenPanelResults>();
    // SrcWin turns null when the window is destroyed, and the handle is then 0.
    results->SourceWindowHandle = SrcWin != nullptr ? qint64(SrcWin->effectiveWinId()) : 0;
    results->CallingMethod = CallerMethod;
    results->Results = buttonCode == QDialog::Accepted ? 1 : 0;
    // The file list stays empty after a cancel, so receivers should look at Results first.
    if (results->Results == 1)
        results->files = pPanel->selectedFiles();
    // Kept before anyone is told, so that Data() already has the answer inside HandleNotification.
    Results = results;
    Notification notification;
    notification.contents = Results;
    notification.Source = SrcWin;
    notification.method = CallerMethod;
    // A panel is shown once: its answer stays, the window goes.
    pPanel->deleteLater();
    NotifyAll(notification);
}
