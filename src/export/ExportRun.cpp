#include "export/ExportRun.h"

#include "model/BookSettings.h"

void ExportRecordingUI::myAlert(const QString& message, bool beep)
{
    lastAlert = message;
    inner.myAlert(message, beep);
}

bool ExportRecordingUI::MyConfirm(const QString& message, bool beep)
{
    const bool yes = inner.MyConfirm(message, beep);
    declined = declined || !yes;
    return yes;
}

bool ExportRecordingUI::MyConfirmExplained(const QString& message, const QString& explanation, bool beep)
{
    return inner.MyConfirmExplained(message, explanation, beep);
}

void ExportRecordingUI::ShowProgress(double value, const QString& message) { inner.ShowProgress(value, message); }

void ExportRecordingUI::Beep() { inner.Beep(); }

void ExportRecordingUI::Yield() { inner.Yield(); }

ExportDestinationOverride::ExportDestinationOverride(BookSettings& target, const QString& destination)
    : book(target)
    , saved(target.DestFolder())
    , active(!destination.isEmpty())
{
    if (active)
        target.DestFolder(destination);
}

ExportDestinationOverride::~ExportDestinationOverride()
{
    if (active)
        book.DestFolder(saved);
}

bool ExportRun::Cancelled()
{
    if (p.cancel == nullptr || !p.cancel->load())
        return false;
    ui.ShowProgress(0, QString());
    result.status = ExportToHTMLResult::Status::Cancelled;
    result.reason = QStringLiteral("The build was cancelled.");
    return true;
}

ConvertContext ExportRun::PageContext(HTMLUtils::RunState& run, QList<qint32>& omitted, const BookSettings& book)
{
    ConvertContext ctx;
    ctx.run = &run;
    ctx.model = p.model;
    ctx.placeholders = p.placeholders;
    ctx.cssDict = p.cssDict;
    ctx.quickStyle = p.quickStyle;
    ctx.omitArr = &omitted;
    ctx.folders.hasCurrentBook = true;
    ctx.folders.imageFolder = book.ImageFolder;
    ctx.folders.sourceFolder = book.SrcFolder();
    // Looked at once here rather than for every image of every page.
    ctx.folders = BookFolders::ForBuild(ctx.folders);
    ctx.yield = [this] { Yield(); };
    return ctx;
}

void ExportRun::Step(const char16_t* name)
{
    if (p.onStep)
        p.onStep(QString::fromUtf16(name));
}

void ExportRun::Stop(const QString& reason)
{
    result.status = ExportToHTMLResult::Status::Stopped;
    result.reason = reason.isEmpty() ? ui.lastAlert : reason;
}

void ExportRun::StopWithAlert(const QString& message)
{
    ui.myAlert(message, true);
    Stop(message);
}

void ExportRun::Fail(const QString& message, bool alert)
{
    if (alert)
        ui.myAlert(message, true);
    result.failures.append(message);
}
