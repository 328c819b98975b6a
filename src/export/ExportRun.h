#pragma once

// What the HTML and the CHM build drivers share: the caller's UI with the last alert
// remembered, the destination override, and the bookkeeping of steps, cancelling, stops and
// failed steps in the result.

#include "export/ExportToHTML.h"

namespace HTMLUtils {
class RunState;
}

// Passes everything on to the caller's UI, remembering the last alert (the reason a step
// stopped the build) and whether the user said No.
class ExportRecordingUI : public ExportUI {
public:
    explicit ExportRecordingUI(ExportUI& wrapped)
        : inner(wrapped)
    {
    }
    void myAlert(const QString& message, bool beep) override;
    bool MyConfirm(const QString& message, bool beep) override;
    bool MyConfirmExplained(const QString& message, const QString& explanation, bool beep) override;
    void ShowProgress(double value, const QString& message) override;
    void Beep() override;
    void Yield() override;

    ExportUI& inner;
    QString lastAlert;
    bool declined = false;
};

// Builds into another folder than the book names, and gives the book its own back afterwards.
class ExportDestinationOverride {
public:
    ExportDestinationOverride(BookSettings& book, const QString& destination);
    ~ExportDestinationOverride();
    ExportDestinationOverride(const ExportDestinationOverride&) = delete;
    ExportDestinationOverride& operator=(const ExportDestinationOverride&) = delete;

private:
    BookSettings& pBook;
    QString pSaved;
    bool pActive;
};

// One build's parameters, UI and result; params.ui must be set.
class ExportRun {
public:
    explicit ExportRun(const ExportToHTMLParams& params)
        : pParams(params)
        , pUI(*params.ui)
    {
    }

protected:
    // True, with the result set to cancelled, once the caller asked to stop.
    bool Cancelled();
    void Step(const char16_t* name);
    // The build stops; without a reason the last alert says why.
    void Stop(const QString& reason = QString());
    void StopWithAlert(const QString& message);
    // A step that could not put its files in place: the build goes on, but does not succeed.
    void Fail(const QString& message, bool alert);
    void Yield() { pUI.Yield(); }
    // The converter's context for this build's pages: the caller's model and libraries, the
    // run, the list the left-out pages go into and the book's folders.
    ConvertContext PageContext(HTMLUtils::RunState& run, QList<qint32>& omitted, const BookSettings& book);

    const ExportToHTMLParams& pParams;
    ExportRecordingUI pUI;
    ExportToHTMLResult pResult;
};
