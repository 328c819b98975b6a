/*
 * Parses the tab-separated locale resource into an ordered dictionary and finds in it the locale
 * that best fits a language name. Loading decodes the file as UTF-8 and passes the text to the
 * parser, so both ways of making a table share its line rules.
 */
#include "export/MSLocaleTable.h"

#include "foundation/TextHelpers.h"
#include "platform/RegularFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

MSLocaleTable MSLocaleTable::FromText(const QString& text)
{
    MSLocaleTable table;
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd, Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 2)
            continue;
        // The fields English, United States and 409 give the key "English (United States)" and the
        // code 409.
        const QString key = fields.size() == 3 && !fields.at(1).isEmpty()
            ? QString(fields.at(0) + QStringLiteral(" (") + fields.at(1) + u')')
            : fields.at(0);
        table.pEntries.SetValue(key, fields.constLast());
    }
    return table;
}

MSLocaleTable MSLocaleTable::Load(const QString& resourcesFolder)
{
    if (resourcesFolder.isEmpty())
        return {};
    QByteArray bytes;
    // Every result but Ok gives an empty table, which callers cannot tell from a file without
    // entries.
    if (RegularFiles::Read(
            QDir(resourcesFolder).filePath(QString::fromUtf16(kResourceName)), bytes, RegularFiles::kMaxListFileBytes)
        != RegularFiles::ReadResult::Ok)
        return {};
    return FromText(QString::fromUtf8(bytes));
}

QString MSLocaleTable::FirstLocaleMatch(const QString& language) const
{
    const std::pair<QString, QString>* first = nullptr;
    const std::pair<QString, QString>* main = nullptr;
    for (const auto& entry : pEntries) {
        const auto& [name, code] = entry;
        if (!Text::StartsWith(name, language))
            continue;
        // An exact name ends the search, even when a main region was found further up.
        if (Text::Equals(name, language))
            return code + u' ' + name;
        if (first == nullptr)
            first = &entry;
        bool ok = false;
        // A locale code is its sublanguage (above bit 10) and its language; sublanguage 1 is the
        // language's main region: German (Germany) 407, not German (Austria) c07.
        if (main == nullptr && (code.toUInt(&ok, 16) >> 10) == 1 && ok)
            main = &entry;
    }
    // For an empty language the main region is passed over in favour of the first entry.
    const auto* found = main != nullptr && !language.isEmpty() ? main : first;
    return found != nullptr ? found->second + u' ' + found->first : QString();
}
