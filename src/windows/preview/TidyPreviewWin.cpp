/*
 * Shows lines of messages in a read-only text field inside a floating tool window. The constructor
 * records each new window as the current one, and Current() hands it out until it is destroyed. A
 * caller can therefore reuse an open window by passing new lines to DisplayContentsWithTitle.
 */
#include "windows/preview/TidyPreviewWin.h"

#include <QPlainTextEdit>
#include <QPointer>

namespace {

// The QPointer turns null by itself when the window is destroyed, which WA_DeleteOnClose brings
// about on closing; a plain pointer would dangle.
QPointer<TidyPreviewWin>& TidyInstance()
{
    static QPointer<TidyPreviewWin> window;
    return window;
}

} // namespace

TidyPreviewWin::TidyPreviewWin(QWidget* parent)
    : WinCheckWin(QStringLiteral("TidyPreviewWin"), parent)
    , pFld(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("TidyPreviewWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A palette's frame: it floats above the preview, with no maximise button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Tidy Errors"));
    setMinimumSize(64, 64);
    resize(400, 200);
    pFld->setReadOnly(true);
    pFld->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    pFld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the field instead of being taken by it, so the keyboard can move on.
    pFld->setTabChangesFocus(true);
    pFld->setAccessibleName(QStringLiteral("Tidy messages"));
    QPalette colours = pFld->palette();
    // Both colours are set together, so the text stays readable under a dark palette.
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    pFld->setPalette(colours);
    setCentralWidget(pFld);
    TidyInstance() = this;
}

TidyPreviewWin* TidyPreviewWin::Current() { return TidyInstance().data(); }

void TidyPreviewWin::Open() { AutoSizePosition = true; }

void TidyPreviewWin::DisplayContentsWithTitle(const QStringList& lines, const QString& title)
{
    setWindowTitle(title);
    pFld->setPlainText(lines.join(u'\n'));
    show();
    raise();
}
