/*
 * Fills a combo box with either a fixed language list or the names of a locale table, and selects
 * the row equal to a given language. Both ways of filling go through one helper that silences the
 * rebuild and lets only the final selection signal. The locale table is one object shared by all
 * popups, loaded on the first request unless one was set before.
 */
#include "windows/translation/LanguagePop.h"

#include "platform/FilesAndFolders.h"

#include <QSignalBlocker>

#include <optional>

namespace {

std::optional<MSLocaleTable>& Table()
{
    static std::optional<MSLocaleTable> table;
    return table;
}

} // namespace

LanguagePop::LanguagePop(QWidget* parent)
    : QComboBox(parent)
{
    setAccessibleName(QStringLiteral("Base language"));
}

QStringList LanguagePop::Languages()
{
    return { QStringLiteral("da"), QStringLiteral("Dutch"), QStringLiteral("English"), QStringLiteral("fi"),
        QStringLiteral("French"), QStringLiteral("German"), QStringLiteral("Italian"), QStringLiteral("Japanese"),
        QStringLiteral("ko"), QStringLiteral("no"), QStringLiteral("pl"), QStringLiteral("pt_PT"), QStringLiteral("pt"),
        QStringLiteral("ru"), QStringLiteral("Spanish"), QStringLiteral("sv"), QStringLiteral("zh_CN"),
        QStringLiteral("zh_TW"), QStringLiteral("-"), QStringLiteral("Other") };
}

void LanguagePop::Fill(const QStringList& rows, int index)
{
    {
        // Without the block, clearing and adding rows would report selections nobody made, since a
        // combo box selects row 0 by itself when its first row arrives. Back at -1, the call after
        // the block signals once for a real row, and not at all for -1.
        const QSignalBlocker block(this);
        clear();
        for (const QString& row : rows) {
            if (row == u"-")
                insertSeparator(count());
            else
                addItem(row);
        }
        setCurrentIndex(-1);
    }
    setCurrentIndex(index);
}

void LanguagePop::Init(const QString& language)
{
    const QStringList languages = Languages();
    // Starts at 19, "Other". For example "PT" ends at row 12 and an unlisted name stays at 19; the
    // separator takes up row 18, so list positions equal popup rows.
    int index = int(languages.size()) - 1;
    for (int i = 0; i < languages.size(); ++i) {
        if (languages.at(i).compare(language, Qt::CaseInsensitive) == 0)
            index = i;
    }
    // Set before Fill, because a listener to its signal may ask ShowsLanguageList; BaseLanguage
    // still holds the previous language at that moment.
    pLanguageList = true;
    Fill(languages, index);
    BaseLanguage = language;
}

void LanguagePop::InitMSLocales(const QString& language)
{
    const MSLocaleTable& table = LocaleTable();
    QStringList names;
    int index = -1;
    for (int i = 0; i < table.Count(); ++i) {
        names.append(table.Name(i));
        if (table.Name(i).compare(language, Qt::CaseInsensitive) == 0)
            index = i;
    }
    pLanguageList = false;
    Fill(names, index);
    BaseLanguage = language;
}

const MSLocaleTable& LanguagePop::LocaleTable()
{
    if (!Table())
        Table() = MSLocaleTable::Load(Globals::ResourcesFolder());
    return *Table();
}

void LanguagePop::SetLocaleTable(const MSLocaleTable& table) { Table() = table; }

QString LanguagePop::FirstLocaleMatch(const QString& language) { return LocaleTable().FirstLocaleMatch(language); }
