#pragma once

// The one way a long job shows how far it has come. The application draws a progress bar,
// quillory-build prints each new step once, the tests record the reports.

#include <QString>

class Progress {
public:
    virtual ~Progress() = default;

    // step is what the display says ("Exporting...", "Saving..."); the empty step ends the display.
    // done counts up to total; total 0 has no measure (an indeterminate bar). message is a detail
    // line under the step, empty when there is none.
    virtual void ShowProgress(const QString& step, qint64 done, qint64 total, const QString& message) = 0;

    // Ends the display.
    void EndProgress() { ShowProgress(QString(), 0, 0, QString()); }
};
