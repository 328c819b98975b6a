/*
 * Shows a report as read-only text and sends that text to a file or a printer.
 * DisplayContentsWithTitle sets the window title and logFld, and the other steps work from these
 * two: SaveLog takes the suggested name from the title and the contents from the field, and
 * PrintOn lays the field's text out anew for the page. The Save and Print buttons are the OK and
 * Cancel buttons of one OKCancelCC, so its two signals lead to SaveLog and PrintLog. PrintOn takes
 * any paged device; PrintLog gives it the printer set up in the dialog.
 */
#include "windows/reports/LogWindow.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "platform/SafeFiles.h"
#include "ui/AppHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/reports/LogRules.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextLayout>
#include <QVBoxLayout>

namespace {

// One entry laid out at the page's width: its lines and their height.
struct Entry {
    // A QTextLayout cannot be copied; held by pointer, it moves out of LayOut with the entry.
    std::unique_ptr<QTextLayout> layout;
    qreal height = 0;
};

Entry LayOut(const QString& text, const QFont& font, qreal width, QPaintDevice* device)
{
    Entry entry;
    entry.layout = std::make_unique<QTextLayout>(text, font, device);
    QTextOption option;
    // A word wider than the page is broken inside rather than run off the right edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    entry.layout->setTextOption(option);
    entry.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = entry.layout->createLine(); line.isValid(); line = entry.layout->createLine()) {
        // The width decides how much text the line takes, so it must be set before the height is
        // read and the next line is created.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    entry.layout->endLayout();
    // An empty entry still takes one line, as an empty line of the report does.
    entry.height = std::max(y, QFontMetricsF(font, device).height());
    return entry;
}

} // namespace

LogWindow::LogWindow(AppHost& host, UserPrompts& prompts, QWidget* parent)
    : WinCheckWin(QStringLiteral("LogWindow"), parent)
    , pPrompts(prompts)
{
    setObjectName(QStringLiteral("LogWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Log"));
    setMinimumSize(64, 64);
    new WindowMenuBar(MenuDescription::AppMenu(), this, host, host);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    logFld = new QPlainTextEdit(central);
    logFld->setObjectName(QStringLiteral("logFld"));
    logFld->setAccessibleName(QStringLiteral("Report"));
    logFld->setReadOnly(true);
    logFld->setTabChangesFocus(true);
    logFld->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    logFld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    btns = new OKCancelCC(central);
    // Save and Print: neither answers Return or Escape.
    btns->OKBtn()->setText(QStringLiteral("Save"));
    btns->CancelBtn()->setText(QStringLiteral("Print"));
    for (QPushButton* button : { btns->OKBtn(), btns->CancelBtn() }) {
        button->setEnabled(true);
        button->setDefault(false);
        button->setAutoDefault(false);
    }
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(20, 14, 20, 6);
    layout->setSpacing(16);
    layout->addWidget(logFld, 1);
    layout->addWidget(btns);
    resize(600, 599);

    connect(btns, &OKCancelCC::HandleOKPress, this, &LogWindow::SaveLog);
    connect(btns, &OKCancelCC::HandleCancelPress, this, &LogWindow::PrintLog);
    pHandlers.Bind(MenuCommands::kFileClose, [this] {
        close();
        return true;
    });
}

void LogWindow::Open() { AutoSizePosition = true; }

void LogWindow::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }

void LogWindow::DisplayContentsWithTitle(const QStringList& lines, const QString& title)
{
    setWindowTitle(title);
    logFld->setPlainText(lines.join(u'\n'));
    show();
    raise();
    activateWindow();
}

void LogWindow::SaveLog()
{
    SaveFileRequest request;
    request.prompt = QStringLiteral("Save file as...");
    request.title = QStringLiteral("Save ") + windowTitle();
    request.suggestedName = LogRules::SuggestedFileName(windowTitle());
    const QString file = pPrompts.ChooseSaveFileFor(request);
    // An empty path means no file was chosen: nothing is written and no message shown.
    if (file.isEmpty())
        return;
    // Written whole or not at all: a failed save leaves an earlier file of that name as it was.
    if (!SafeFiles::AtomicWrite(file, LogRules::FileText(logFld->toPlainText()).toUtf8()))
        pPrompts.myAlert(QStringLiteral("There is a problem saving the file."), false);
}

void LogWindow::PrintLog()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    PrintOn(printer);
}

void LogWindow::PrintOn(QPagedPaintDevice& device) const
{
    QPainter painter(&device);
    // The painter is inactive when the device could not be started, and then there is nothing to
    // draw on.
    if (!painter.isActive())
        return;
    const QFont font = painter.font();
    const QFontMetricsF metrics(font, &device);
    const QRectF page(0, 0, device.width(), device.height());
    // The foot of every page holds its number; the entries use the room above it.
    const qreal bottom = page.height() - metrics.height();
    int number = 1;
    // Reads number by reference, so it prints the page reached so far. The text ends at the right
    // edge, and its baseline lies one descent above the bottom so that no part is cut off.
    const auto drawNumber = [&] {
        const QString text = Utilities::FormatAsInteger(number);
        painter.drawText(
            QPointF(page.width() - metrics.horizontalAdvance(text), page.height() - metrics.descent()), text);
    };
    // The first page is numbered here, because newPageWhenFull numbers just the pages it starts.
    drawNumber();
    qreal y = 0;
    const auto newPageWhenFull = [&](qreal height) {
        // With bottom at 1000, a height of 60 at y 960 would reach 1020 and starts a page. At y 0
        // it stays whatever its height, since a new page would give no more room and leave an
        // empty one behind.
        if (y + height <= bottom || y == 0)
            return;
        device.newPage();
        ++number;
        drawNumber();
        y = 0;
    };
    for (const QString& text : logFld->toPlainText().split(u'\n')) {
        const Entry entry = LayOut(text, font, page.width(), &device);
        // An entry that does not fit starts the next page; one taller than a page is split there
        // line by line rather than run off its bottom.
        newPageWhenFull(entry.height);
        for (int i = 0; i < entry.layout->lineCount(); ++i) {
            const QTextLine line = entry.layout->lineAt(i);
            newPageWhenFull(line.height());
            // draw() adds the line's own position to the point given, so that is taken off first:
            // a line at 14 in its entry, due at y 114, is drawn from 100.
            line.draw(&painter, QPointF(0, y - line.y()));
            y += line.height();
        }
        // A layout without lines still moves y down, which keeps the gap an empty line makes.
        if (entry.layout->lineCount() == 0)
            y += entry.height;
    }
}
