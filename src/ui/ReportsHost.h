#pragma once

// The report windows as other windows reach them: a log window per build report, the one shared
// log window, the batch page check's report, and, for a report's rows, the page they name.

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class ReportsHost {
public:
    // One report item: the text (a heading line, then its problem lines) under its key.
    using ReportItem = std::pair<QString, QString>;

    virtual ~ReportsHost() = default;
    // A new log window with the lines under the title.
    virtual void ShowLog(const QStringList& lines, const QString& title) = 0;
    // The shared log window (made when none is open) with the lines under the title.
    virtual void ShowSharedLog(const QStringList& lines, const QString& title) = 0;
    // Closes the last batch page check report and opens a new one listing the items, each as
    // (key, text) with the key the page id in decimal.
    virtual void ShowLinkCheckReport(const std::vector<ReportItem>& items) = 0;
    // Opens the page in its editor and selects the first occurrence of the text there; false when
    // no open book has such a page.
    virtual bool GoToReportedPage(qint32 id, const QString& text) = 0;
    // Closes the status window when one is open.
    virtual void CloseStatus() { }
    // Brings the log window opened last, while it is open, to the front with the keys: a report
    // that opened while a question was up has waited behind it.
    virtual void FrontLatestLog() { }
};
