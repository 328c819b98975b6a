#pragma once

// A file-open panel that does not block: the request returns at once, and when the user closes
// the panel its answer (an OpenPanelResults in a Notification) goes to every registered
// Receiver. The window that asked is registered when it is a Receiver. OpenPanelFilter decides
// which items are listed.

#include "ui/dialogs/Notifier.h"
#include "ui/dialogs/OpenPanelFilter.h"
#include "ui/dialogs/OpenPanelResults.h"

#include <QFileDialog>
#include <QObject>
#include <QPointer>

#include <vector>

class FileOpenPanel final : public QObject, public Notifier, public Receiver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileOpenPanel)
public:
    // The file form: files of the given types and extensions, and folders too when folders is
    // true. The flag has no effect.
    FileOpenPanel(const QString& message, const QString& startFolder, const QString& defaultName,
        const QStringList& types, const QStringList& extensions, const QString& tag, QWidget* window, bool flag,
        bool multiple, bool folders);
    // The folder form: folders only, confirmed with "Select".
    FileOpenPanel(const QString& message, const QString& startFolder, const QString& defaultName, const QString& tag,
        QWidget* window, bool flag, bool multiple);
    ~FileOpenPanel() override;

    void AddNotifier(Receiver* receiver) override;
    void NotifyAll(const Notification& notification) override;
    void RemoveNotifier(Receiver* receiver) override;
    // The panel's own receiver role asks nothing of it.
    void HandleNotification(const Notification& notification) override;

    // The answer once the panel has ended; null before.
    std::shared_ptr<const OpenPanelResults> Data() const { return Results; }
    // The panel on screen; null once it has ended.
    QFileDialog* Panel() const { return pPanel; }
    const OpenPanelFilter& Filter() const { return pFilter; }

private:
    void Begin(QWidget* window, const QString& message, const QString& startFolder, const QString& defaultName);
    void savePanelDidEnd(int buttonCode);

    QPointer<QFileDialog> pPanel;
    OpenPanelFilter pFilter;
    QString CallerMethod;
    QPointer<QWidget> SrcWin;
    std::vector<Receiver*> Receivers;
    std::shared_ptr<const OpenPanelResults> Results;
};
