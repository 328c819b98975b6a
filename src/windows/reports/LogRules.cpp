/*
 * Plain string edits that make a file name from a title and the saved text from a report.
 */
#include "windows/reports/LogRules.h"

namespace LogRules {

QString SuggestedFileName(const QString& title)
{
    const qsizetype colon = title.indexOf(u':');
    // A title without a colon is its own prefix and nothing is removed: "Log" gives "Log-Log.txt".
    const QString prefix = colon < 0 ? title : title.left(colon);
    QString rest = title;
    const qsizetype at = rest.indexOf(prefix + QStringLiteral(": "));
    if (at >= 0)
        rest.remove(at, prefix.size() + 2);
    rest.replace(u'/', u'.');
    const qsizetype firstColon = rest.indexOf(u':');
    if (firstColon >= 0)
        rest[firstColon] = u'.';
    return prefix + u'-' + rest + QStringLiteral(".txt");
}

QString FileText(const QString& report)
{
    QString text = report;
    text.replace(QStringLiteral("   "), QStringLiteral("\t"));
    return text;
}

} // namespace LogRules
