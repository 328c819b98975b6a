#include "export/ExportRun.h"

#include "model/BookSettings.h"

void ExportRecordingPrompts::myAlert(const QString& message, bool beep)
{
    lastAlert = message;
    inner.myAlert(message, beep);
}

bool ExportRecordingPrompts::MyConfirm(const QString& message, bool beep)
{
    const bool yes = inner.MyConfirm(message, beep);
    declined = declined || !yes;
    return yes;
}

bool ExportRecordingPrompts::MyConfirmExplained(const QString& message, const QString& explanation, bool beep)
{
    return inner.MyConfirmExplained(message, explanation, beep);
}

qint32 ExportRecordingPrompts::ChooseFromList(const QString& prompt, const QStringList& items)
{
    return inner.ChooseFromList(prompt, items);
}

QString ExportRecordingPrompts::ChooseSaveFile(const QString& prompt, const QString& suggestedName)
{
    return inner.ChooseSaveFile(prompt, suggestedName);
}

QString ExportRecordingPrompts::DataIndexSearchInit(const QStringList& files)
{
    return inner.DataIndexSearchInit(files);
}

void ExportRecordingPrompts::Beep() { inner.Beep(); }

ExportDestinationOverride::ExportDestinationOverride(BookSettings& book, const QString& destination)
    : book(book)
    , saved(book.DestFolder())
    , active(!destination.isEmpty())
{
    if (active)
        book.DestFolder(destination);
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
    progress.EndProgress();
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
