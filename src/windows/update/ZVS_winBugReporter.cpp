/*
 * Shows an error report in a modal dialog, adds the user's description and hands the result to the
 * mail program. The askToSend call stores the report's parts, blocks in exec and afterwards acts
 * on okayToSend, which the two buttons set before they hide the dialog. Body builds the text from
 * the stored parts and the description, both for the preview and for the mail, so the two agree.
 * If no program takes the mail link, the user is offered a copy on the clipboard.
 */
#include "windows/update/ZVS_winBugReporter.h"

#include "foundation/UserPrompts.h"
#include "platform/FilesAndFolders.h"
#include "ui/SpellHighlighter.h"
#include "update/BugReportMail.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The application's icon with the caution mark over its top-left corner.
QPixmap CautionIcon(const QWidget* window)
{
    // Starts out transparent, because the icon may not cover the square: a picture of 128 by 64 is
    // scaled to 64 by 32 and leaves the lower half empty. If the resource folder or the picture is
    // missing, the caution mark stands alone.
    QPixmap picture(64, 64);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const QString folder = Globals::ResourcesFolder();
    const QPixmap appIcon(folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("picAppIcon.png")));
    if (!appIcon.isNull())
        painter.drawPixmap(0, 0, appIcon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // Drawn last so that it lies on top of the application's icon.
    painter.drawPixmap(0, 0, window->style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    return picture;
}

} // namespace

ZVS_winBugReporter::ZVS_winBugReporter(UserPrompts& prompts, QWidget* parent)
    : QDialog(parent)
    , pPrompts(prompts)
{
    setWindowTitle(QStringLiteral("Report This Error"));
    setModal(true);
    setMinimumSize(64, 64);
    setAutoFillBackground(true);
    // Only the Window colour changes; the text fields paint their background with another role of
    // the palette.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    iconCanvas = new QLabel(this);
    iconCanvas->setFixedSize(64, 64);
    iconCanvas->setPixmap(CautionIcon(this));
    stMessage = new QLabel(QStringLiteral("$ProductName$ has encountered a serious error.  Please e-mail $CompanyName$ "
                                          "with details of how and where this problem occurred, so that it can be "
                                          "fixed in a future release."),
        this);
    stMessage->setWordWrap(true);
    stMessage->setFixedWidth(364);
    stNote = new QLabel(
        QStringLiteral("What you were doing when the problem occurred?  Please be as detailed as possible:"), this);
    stNote->setWordWrap(true);
    QFont small = stNote->font();
    // For example 10 points become 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    stNote->setFont(small);
    userDescription = new QPlainTextEdit(this);
    // Tab moves on to the next control instead of entering a tab character, so the buttons can be
    // reached from the keyboard.
    userDescription->setTabChangesFocus(true);
    new SpellHighlighter(userDescription->document());
    userDescription->setAccessibleName(stNote->text());
    userDescription->setMinimumHeight(114);
    stReport = new QLabel(QStringLiteral("The report, as it will be mailed:"), this);
    stReport->setFont(small);
    report = new QPlainTextEdit(this);
    report->setReadOnly(true);
    report->setTabChangesFocus(true);
    // Long lines, such as those of a stack, stay whole and scroll sideways, so the line breaks
    // seen are those of the report itself.
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setAccessibleName(stReport->text());
    report->setMinimumHeight(140);
    cancel = new QPushButton(QStringLiteral("Cancel"), this);
    ok = new QPushButton(QStringLiteral("E-mail Bug Report"), this);
    ok->setDefault(true);

    auto* top = new QHBoxLayout;
    top->addWidget(iconCanvas, 0, Qt::AlignTop);
    top->addSpacing(12);
    top->addWidget(stMessage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 12);
    layout->addLayout(top);
    layout->addWidget(stNote);
    // Spare height is shared 1 to 2 between the description and the report.
    layout->addWidget(userDescription, 1);
    layout->addWidget(stReport);
    layout->addWidget(report, 2);
    layout->addLayout(buttons);
    resize(480, 460);

    connect(ok, &QPushButton::clicked, this, &ZVS_winBugReporter::ok_Action);
    connect(cancel, &QPushButton::clicked, this, &ZVS_winBugReporter::cancel_Action);
    // Each edit rebuilds the whole report, so the preview follows the typing.
    connect(userDescription, &QPlainTextEdit::textChanged, this, [this] { report->setPlainText(Body()); });
}

void ZVS_winBugReporter::askToSend(const QString& summary) { askToSend(summary, QString(), QString()); }

// The third argument here is the stack, whereas in the overload with four it is the other messages
// and the stack comes last. Adding an argument to a call therefore changes what the third one
// means.
void ZVS_winBugReporter::askToSend(const QString& summary, const QString& location, const QString& stack)
{
    askToSend(summary, location, QString(), stack);
}

void ZVS_winBugReporter::askToSend(
    const QString& summary, const QString& location, const QString& otherMessages, const QString& stack)
{
    const QString recipient = sEmailAddress;
    const QString subject = BugReportMail::Subject(sApplicationName, MajorVersion, MinorVersion, BugVersion);
    // Works on the label's own text, so the markers are gone after the first call and a later call
    // finds nothing to replace.
    stMessage->setText(stMessage->text()
                           .replace(QStringLiteral("$ProductName$"), sProductName)
                           .replace(QStringLiteral("$CompanyName$"), sCompanyName));
    pSummary = summary;
    pLocation = location;
    pOtherMessages = otherMessages;
    pStack = stack;
    // Collected once per report and stored, so that Body need not gather it again at every
    // keystroke.
    pSystemInformation = BugReportMail::GetSystemInformation();
    report->setPlainText(Body());
    // Reset before exec, so a report is handed over only if ok_Action has set the flag during this
    // run.
    okayToSend = false;
    exec();
    // The hand-over waits until exec has returned, when the dialog is already hidden and the
    // question about the clipboard does not appear over it.
    if (okayToSend)
        HandOver(recipient, subject);
    close();
}

QString ZVS_winBugReporter::Body() const
{
    return BugReportMail::Body(
        pSummary, pLocation, pSystemInformation, userDescription->toPlainText(), pStack, pOtherMessages);
}

void ZVS_winBugReporter::HandOver(const QString& recipient, const QString& subject)
{
    const QString body = Body();
    // The link is read as text that is already encoded, so its percent sequences are not encoded a
    // second time.
    const QUrl link = QUrl::fromEncoded(BugReportMail::MailtoLink(recipient, subject, body).toLatin1());
    // True means that the desktop accepted the link, not that a message was sent.
    if (QDesktopServices::openUrl(link))
        return;
    if (pPrompts.MyConfirmExplained(QStringLiteral("No mail program took the bug report."),
            QStringLiteral("Copy the report to the clipboard, to paste it into a message to ") + recipient
                + QStringLiteral("?"),
            true)) {
        // The address and subject go in front of the body, since a message started by hand lacks
        // the fields the link would have filled.
        QApplication::clipboard()->setText(QStringLiteral("To: ") + recipient + QStringLiteral("\nSubject: ") + subject
            + QStringLiteral("\n\n") + body);
    }
}

void ZVS_winBugReporter::ok_Action()
{
    // Trimmed first, so a description of nothing but blanks or line breaks counts as missing and
    // brings up the question.
    if (userDescription->toPlainText().trimmed().isEmpty()) {
        const qint32 choice = pPrompts.Alert(UserPrompts::AlertTypes::Caution, QStringLiteral("No Description."),
            QStringLiteral("To help improve our products, please help us out by telling us what you were doing leading "
                           "up to the error."),
            QStringLiteral("Cancel"), QStringLiteral("Submit"), QString());
        if (choice != UserPrompts::kCancelButton)
            return;
    }
    okayToSend = true;
    // Hiding a dialog ends its exec. The result code is 0 after either button, which is why the
    // choice travels in okayToSend.
    hide();
}

void ZVS_winBugReporter::cancel_Action()
{
    okayToSend = false;
    hide();
}
