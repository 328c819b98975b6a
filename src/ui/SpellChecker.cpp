/*
 * Finds an installed Hunspell dictionary for a locale, loads it and checks words against it. The
 * search yields a base path, which is also the key of the cache of loaded checkers. Words go to
 * Hunspell in the dictionary's own encoding, so the encoding is settled on loading, before a
 * checker counts as open. Paragraph checks take their candidate words from SpellWords and keep
 * those that Hunspell rejects.
 */
#include "ui/SpellChecker.h"

#include "ui/Logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <hunspell.hxx>

#include <map>

namespace {

// Both files are needed; an .aff without its .dic does not count.
bool HasPair(const QDir& folder, const QString& name)
{
    return QFileInfo(folder.filePath(name + QStringLiteral(".aff"))).isFile()
        && QFileInfo(folder.filePath(name + QStringLiteral(".dic"))).isFile();
}

// A dictionary of the language alone ("de"), else its first regional one ("de_AT").
QString FindLanguage(const QString& language, const QStringList& folders)
{
    // Folder order outweighs the kind of match: "de_AT" in an earlier folder wins over plain "de"
    // in a later one.
    for (const QString& path : folders) {
        const QDir folder(path);
        if (HasPair(folder, language))
            return folder.filePath(language);
        // Sorted by name, so the same files always give the same choice.
        const QStringList regional
            = folder.entryList({ language + QStringLiteral("_*.aff") }, QDir::Files | QDir::Readable, QDir::Name);
        for (const QString& aff : regional) {
            const QString name = QFileInfo(aff).completeBaseName();
            if (HasPair(folder, name))
                return folder.filePath(name);
        }
    }
    return {};
}

QString FindExact(const QString& name, const QStringList& folders)
{
    for (const QString& path : folders) {
        const QDir folder(path);
        if (HasPair(folder, name))
            return folder.filePath(name);
    }
    return {};
}

} // namespace

SpellChecker::SpellChecker(const QString& base)
{
    const QString aff = base + QStringLiteral(".aff");
    const QString dic = base + QStringLiteral(".dic");
    if (!QFileInfo(aff).isFile() || !QFileInfo(dic).isFile())
        return;
    // Held in a local until the encoding is known to be usable; returning early leaves pHunspell
    // null, which is what marks the checker as not open.
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    const QString encoding = QString::fromLatin1(hunspell->get_dic_encoding());
    pUtf8 = encoding.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!pUtf8) {
        pEncoder = QStringEncoder(encoding.toLatin1().constData());
        if (!pEncoder.isValid()) {
            qCWarning(lcUi) << "No spelling with" << base << "- its encoding is unknown:" << encoding;
            return;
        }
    }
    pHunspell = std::move(hunspell);
}

// Defined here because the header only declares Hunspell, and unique_ptr needs the complete type
// to delete it.
SpellChecker::~SpellChecker() = default;

bool SpellChecker::IsCorrect(const QString& word) const
{
    if (!pHunspell)
        return true;
    const auto spell = [this](const QString& text) {
        if (pUtf8)
            return pHunspell->spell(text.toUtf8().toStdString());
        // The encoder is reused from word to word, so an error left by the last one would
        // otherwise reject this one too.
        pEncoder.resetState();
        // Naming the type QByteArray makes the conversion happen here; hasError() below is only
        // meaningful after it.
        const QByteArray bytes = pEncoder.encode(text);
        // A letter the dictionary cannot even write is no word of it.
        return !pEncoder.hasError() && pHunspell->spell(bytes.toStdString());
    };
    if (spell(word))
        return true;
    // Typographic apostrophes are written as plain ones in most dictionaries.
    return word.contains(u'\u2019') && spell(QString(word).replace(u'\u2019', u'\''));
}

QList<SpellWords::Range> SpellChecker::MisspeltRanges(const QString& text, bool* inRawHTML) const
{
    QList<SpellWords::Range> misspelt;
    // Runs even without a dictionary, since the call also updates inRawHTML for the next
    // paragraph.
    for (const SpellWords::Range& word : SpellWords::CheckableWords(text, inRawHTML)) {
        if (pHunspell && !IsCorrect(text.mid(word.start, word.length)))
            misspelt.append(word);
    }
    return misspelt;
}

QStringList SpellChecker::DictionaryFolders()
{
    QStringList folders;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(QDir(data).filePath(QStringLiteral("hunspell")));
    folders.append(QStringLiteral("/usr/share/hunspell"));
    folders.append(QStringLiteral("/usr/share/myspell/dicts"));
    folders.append(QStringLiteral("/usr/share/myspell"));
    // The data locations may already include /usr/share; the first mention keeps its place in the
    // order.
    folders.removeDuplicates();
    return folders;
}

QString SpellChecker::FindDictionary(const QString& locale, const QStringList& folders)
{
    // Dictionary files use underscores: "de-CH" is looked up as "de_CH", then as "de" or another
    // "de_" region, then as "en_US".
    const QString name = QString(locale).replace(u'-', u'_');
    QString found = FindExact(name, folders);
    const QString language = name.section(u'_', 0, 0);
    if (found.isEmpty() && !language.isEmpty())
        found = FindLanguage(language, folders);
    if (found.isEmpty())
        found = FindExact(QStringLiteral("en_US"), folders);
    return found;
}

std::shared_ptr<const SpellChecker> SpellChecker::Shared(const QString& base)
{
    static std::map<QString, std::shared_ptr<const SpellChecker>> checkers;
    auto found = checkers.find(base);
    if (found == checkers.end()) {
        auto checker = std::make_shared<const SpellChecker>(base);
        // A failed load is stored as null too, so a broken dictionary is not loaded again on every
        // request.
        found = checkers.emplace(base, checker->IsOpen() ? checker : nullptr).first;
    }
    return found->second;
}

std::shared_ptr<const SpellChecker> SpellChecker::ForDesktop()
{
    // Searched once per run; a dictionary installed later, or a changed locale, is not noticed
    // until the next start.
    static const QString base = FindDictionary(QLocale::system().name(), DictionaryFolders());
    if (base.isEmpty())
        return nullptr;
    return Shared(base);
}
