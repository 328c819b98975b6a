#include "app/AppHelp.h"

namespace AppHelp {

OrderedDict<QString, QString> ParseHelpIDs(const QString& text)
{
    OrderedDict<QString, QString> table;
    for (const QString& record : text.split(u'\r')) {
        const QStringList fields = record.split(u'\t');
        table.SetValue(fields.value(1), fields.value(0));
    }
    return table;
}

HelpTarget ShowAppHelpTarget(const QString& pageID, const QString& anchor)
{
    const bool hasPage = !pageID.isEmpty() && pageID != u"0";
    HelpTarget target;
    if (hasPage)
        target.page = QStringLiteral("html/") + pageID + QStringLiteral(".html");
    if (!anchor.isEmpty()) {
        target.anchor = anchor;
        if (!hasPage)
            target.kind = HelpTarget::Kind::AnchorLookup;
    }
    return target;
}

} // namespace AppHelp
