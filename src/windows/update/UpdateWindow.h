#pragma once

// The window that offers a newer version: its release notes, Install and Cancel. Install
// downloads the installer on the window's socket; only an installer that passed every check is
// saved and handed to the desktop, after which the application is asked to quit.

#include "update/UpdateDownload.h"
#include "update/UpdateHTTPSocket.h"

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;
class UpdateHost;
class UserPrompts;

class UpdateWindow final : public QWidget {
    Q_OBJECT
public:
    // webViewer: the release notes show in a web view; without one, as a link.
    UpdateWindow(UserPrompts& prompts, UpdateHost& host, bool webViewer, QWidget* parent = nullptr);
    ~UpdateWindow() override;
    Q_DISABLE_COPY_MOVE(UpdateWindow)

    // Shows the offer and brings the window to the front; the buttons, bar and socket stay as
    // they are.
    void Init(const QString& version, const QString& notes, const QString& downloadURL, qint32 length,
        const QString& checksum, const QString& signature);

    UpdateDownload& Download() { return download; }
    QPushButton* InstallButton() const { return pInstallButton; }
    QPushButton* CancelButton() const { return pCancelButton; }
    QProgressBar* Bar() const { return bar; }
    QLabel* StaticText1() const { return pStaticText1; }
    // The address the notes view was pointed at; empty for one that is not http or https.
    QUrl NotesAddress() const { return pNotes; }

    static QString kUpdateWindowTitle();
    static QString kNewUpdateFound(const QString& version);
    static QString kInstall();
    static QString kCancel();
    static QString kDownloadingDots();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InstallButton_Action();
    void CancelButton_Action();
    void ShowProgress(int percent);

    UserPrompts& pPrompts;
    UpdateHost& pHost;
    UpdateHTTPSocket sock;
    UpdateDownload download { sock };
    QLabel* pStaticText1 = nullptr;
    QWidget* web = nullptr;
    QProgressBar* bar = nullptr;
    QPushButton* pCancelButton = nullptr;
    QPushButton* pInstallButton = nullptr;
    QUrl pNotes;
};
