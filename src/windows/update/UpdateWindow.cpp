/*
 * Offers an update, shows its release notes and drives the download from its buttons. Init hands
 * the download its data and shows the window; Install starts the transfer, whose signals then move
 * the bar, raise an alert or ask the host to quit. Cancel, Escape, closing and destruction all
 * close the download, so its Close has to bear repeated calls. The notes sit in a web view or a
 * plain label, and Init finds out which by casting the shared widget pointer.
 */
#include "windows/update/UpdateWindow.h"

#include "foundation/UserPrompts.h"
#include "ui/UpdateHost.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// The notes view goes only to web pages: a link to anything else is not followed.
class NotesPage final : public QWebEnginePage {
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType /*type*/, bool /*isMainFrame*/) override
    {
        return UpdateHTTPSocket::IsWebAddress(url);
    }
};

} // namespace

QString UpdateWindow::kUpdateWindowTitle()
{
    return QCoreApplication::translate("UpdateWindow", "Update found", "kUpdateWindowTitle");
}

QString UpdateWindow::kNewUpdateFound(const QString& version)
{
    // Every "%" in the translated text is replaced by the version, so a translation can put it
    // anywhere but cannot use a percent sign for anything else.
    return QCoreApplication::translate("UpdateWindow", "An Update was found: %", "kNewUpdateFound")
        .replace(u'%', version);
}

QString UpdateWindow::kInstall() { return QCoreApplication::translate("UpdateWindow", "Install", "kInstall"); }

QString UpdateWindow::kCancel() { return QCoreApplication::translate("UpdateWindow", "Cancel", "kCancel"); }

QString UpdateWindow::kDownloadingDots()
{
    return QCoreApplication::translate("UpdateWindow", "Downloading...", "kDownloadingDots");
}

UpdateWindow::UpdateWindow(UserPrompts& prompts, UpdateHost& host, bool webViewer, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , pPrompts(prompts)
    , pHost(host)
{
    // The window deletes itself once closed, so it must be created with new, and a pointer to it
    // is not valid after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowTitle(kUpdateWindowTitle());
    setMinimumSize(64, 64);
    resize(600, 400);

    pStaticText1 = new QLabel(this);
    pStaticText1->setObjectName(QStringLiteral("StaticText1"));
    if (webViewer) {
        auto* view = new QWebEngineView(this);
        // The page is a child of the view and is destroyed with it.
        view->setPage(new NotesPage(view));
        view->setAccessibleName(QStringLiteral("Release notes"));
        web = view;
    } else {
        auto* link = new QLabel(this);
        // Links in the label open in the desktop's browser and do not pass through NotesPage, so
        // Init has to check the address before it builds the link.
        link->setOpenExternalLinks(true);
        link->setTextInteractionFlags(Qt::TextBrowserInteraction);
        link->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        link->setAccessibleName(QStringLiteral("Release notes"));
        web = link;
    }
    web->setObjectName(QStringLiteral("web"));
    bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("bar"));
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setFixedWidth(186);
    bar->setAccessibleName(QStringLiteral("Download progress"));
    bar->hide();
    pCancelButton = new QPushButton(kCancel(), this);
    pCancelButton->setObjectName(QStringLiteral("CancelButton"));
    pInstallButton = new QPushButton(kInstall(), this);
    pInstallButton->setObjectName(QStringLiteral("InstallButton"));
    pInstallButton->setDefault(true);
    pInstallButton->setAutoDefault(true);
    for (QPushButton* button : { pCancelButton, pInstallButton })
        button->setMinimumWidth(104);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bar);
    buttons->addStretch();
    buttons->addWidget(pCancelButton);
    buttons->addWidget(pInstallButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 14, 20, 20);
    layout->addWidget(pStaticText1);
    layout->addWidget(web, 1);
    layout->addLayout(buttons);
    // Tab goes from the notes to Install and then Cancel, although Cancel stands to the left of
    // Install.
    setTabOrder(web, pInstallButton);
    setTabOrder(pInstallButton, pCancelButton);

    connect(pInstallButton, &QPushButton::clicked, this, &UpdateWindow::InstallButton_Action);
    connect(pCancelButton, &QPushButton::clicked, this, &UpdateWindow::CancelButton_Action);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &UpdateWindow::CancelButton_Action);
    // A plain window has no default button of its own: Return and Enter press Install wherever the
    // keys are, as in a dialog; a disabled Install ignores them.
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Enter) }) {
        auto* install = new QShortcut(QKeySequence(key), this);
        connect(install, &QShortcut::activated, pInstallButton, &QPushButton::click);
    }
    connect(&download, &UpdateDownload::Progress, this, &UpdateWindow::ShowProgress);
    connect(
        &download, &UpdateDownload::Failed, this, [this](const QString& message) { pPrompts.myAlert(message, false); });
    connect(&download, &UpdateDownload::Launched, this, [this] { pHost.QuitForUpdate(); });
    // The download holds a callback into this window. That works because it is a member and so
    // cannot outlive the window. The opener and the key are both in place before the Install
    // button can start a transfer.
    download.SetOpener([this](const QString& file) { return pHost.OpenInstaller(file); });
    download.SetPublicKey(DownloadCheck::ShippedPublicKey());
}

// Covers a window deleted without a close event. The body runs while the buttons and bar still
// exist, so anything Close may report finds them alive; after it the download is destroyed before
// the socket it refers to, being declared later.
UpdateWindow::~UpdateWindow() { download.Close(); }

void UpdateWindow::Init(const QString& version, const QString& notes, const QString& downloadURL, qint32 length,
    const QString& checksum, const QString& signature)
{
    setWindowTitle(kUpdateWindowTitle());
    download.SetDownload(downloadURL, length, checksum, signature);
    pStaticText1->setText(kNewUpdateFound(version));
    // Strict parsing makes a malformed address invalid where the default mode would try to repair
    // it. Whatever fails the web address test is stored as an empty address, which NotesAddress
    // reports.
    const QUrl address(notes.trimmed(), QUrl::StrictMode);
    pNotes = UpdateHTTPSocket::IsWebAddress(address) ? address : QUrl();
    if (auto* view = qobject_cast<QWebEngineView*>(web))
        view->setUrl(pNotes.isEmpty() ? QUrl(QStringLiteral("about:blank")) : pNotes);
    else if (auto* link = qobject_cast<QLabel*>(web))
        link->setText(pNotes.isEmpty() ? QString()
                                       : QStringLiteral("<a href=\"%1\">%2</a>")
                                             .arg(QString::fromLatin1(pNotes.toEncoded()).toHtmlEscaped(),
                                                 pNotes.toDisplayString().toHtmlEscaped()));
    show();
    raise();
    activateWindow();
}

void UpdateWindow::InstallButton_Action()
{
    // Disabling the button before Start keeps a second click or Return from starting another
    // transfer over the running one.
    if (!pInstallButton->isEnabled())
        return;
    pInstallButton->setEnabled(false);
    pInstallButton->setText(kDownloadingDots());
    bar->show();
    download.Start();
}

void UpdateWindow::CancelButton_Action()
{
    download.Close();
    // Leads to closeEvent, which closes the download once more.
    close();
}

void UpdateWindow::closeEvent(QCloseEvent* event)
{
    // Once closed, nothing the socket still reports has an effect.
    download.Close();
    QWidget::closeEvent(event);
}

void UpdateWindow::ShowProgress(int percent)
{
    // A negative percentage means the progress is not known. A range of 0 to 0 turns the bar into
    // a busy indicator, and the next ordinary value has to restore 0 to 100 before it can show.
    if (percent < 0) {
        bar->setRange(0, 0);
        return;
    }
    bar->setRange(0, 100);
    bar->setValue(percent);
}
