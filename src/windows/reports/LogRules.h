#pragma once

// What the log window saves: the file name it suggests for a report's title and the text it
// writes.

#include <QString>

namespace LogRules {

// The part of the title before its first colon, "-", the rest after that part and ": " with
// every "/" and then the first ":" made ".", and ".txt": "Tidy Errors: 12/16/26 2:20:19 AM" gives
// "Tidy Errors-12.16.26 2.20:19 AM.txt".
QString SuggestedFileName(const QString& title);
// The report as saved: every run of three blanks (from the left, not overlapping) is a TAB.
QString FileText(const QString& report);

} // namespace LogRules
