#pragma once

// Applies translators' language files (.zolf) to a built book: for every language file a copy of
// the built base-language output in a folder named after the language, with the translated
// texts put into its pages, its contents file and, for an HTML Help book, its project's language
// line. The base output is kept in "ZOV Translation Base Language" beside it and put back from
// there on every later run; after a run without problems its translation markers are removed.
//
// The run is a job: it asks and tells through the prompts and reports through the progress.
// Problems inside a language file never stop the run: each becomes one line of the run's
// "Translation Errors". Language files come from outside: nothing is written outside the
// destination's language folders and the base folder, no link is followed, and the base output
// is never lost.

#include "export/MSLocaleTable.h"
#include "foundation/OrderedDict.h"

#include <QString>
#include <QStringList>
#include <pugixml.hpp>

#include <atomic>
#include <functional>
#include <memory>

class BookSettings;
class Progress;
class UserPrompts;

struct ApplyTranslationsParams {
    // The current book; null is told.
    const BookSettings* book = nullptr;
    // The folder of language files the user chose.
    QString folder;
    // The Microsoft locale table, for the language line of an HTML Help project.
    MSLocaleTable locales;
    // The book's contents entries (page id, name), as its translation file lists them: each one
    // a language file has no section for is named in the report.
    QList<QPair<QString, QString>> contents;
    UserPrompts* prompts = nullptr;
    Progress* progress = nullptr;
    const std::atomic_bool* cancel = nullptr;
    // Opens the book settings window on its Text page (the answer Yes to enabling localization).
    std::function<void()> editSettings;
    // Shows the run's problems in a report window with its title.
    std::function<void(const QStringList& lines, const QString& title)> showReport;
};

struct ApplyTranslationsResult {
    // The run went through every language file.
    bool completed = false;
    QStringList errors;
};

namespace TranslationApplier {

inline const QString kLanguageExtension = QStringLiteral(".zolf");
inline const QString kReportTitle = QStringLiteral("Translation Errors");
inline const QString kComplete = QStringLiteral("Translations complete.");

// Original text to translation.
using Translations = OrderedDict<QString, QString, ExactKeys<QString>>;

// The whole run (winMain.ApplyTranslations).
ApplyTranslationsResult ApplyTranslations(const ApplyTranslationsParams& params);

// A language file's name without its extension.
QString LanguageName(const QString& languageFile);
// Whether a language name may not make a folder of its own: empty, ".", "..", a separator,
// or the name of the base language, of the web sub-folder or of the base folder.
bool RefusedLanguage(const QString& language, const BookSettings& book);

// A language file read and parsed, ready to be applied. It is read before anything of its
// language is written, so that a file that cannot be read costs no earlier output.
struct LanguageFile {
    QString file;
    QString language;
    // The text the document was parsed from, in place.
    QByteArray bytes;
    pugi::xml_document document;
    // The root element's first child.
    pugi::xml_node data;
};

// The language file read and parsed; null, with the message that aborts its language (naming
// the file, and the line of an XML error), when it cannot be.
std::unique_ptr<LanguageFile> ReadLanguageFile(
    const QString& languageFile, QString& problem, Progress* progress = nullptr);
// One language file applied to its language folder (winMain.ApplyTranslationForOneLanguage):
// the language's messages.
QStringList ApplyTranslationForOneLanguage(const BookSettings& book, const LanguageFile& languageFile,
    const QString& languageFolder, const MSLocaleTable& locales, Progress* progress = nullptr,
    const QList<QPair<QString, QString>>& contents = {});
// The contents entries and navigation texts of the book that the language file has no section
// for, one message each: what stays in the base language.
QStringList MissingListings(const BookSettings& book, pugi::xml_node data,
    const QList<QPair<QString, QString>>& contents, const QString& language);
// One page element applied to its page file (winMain.ApplyTranslationToOneFile).
QStringList ApplyTranslationToOneFile(const BookSettings& book, pugi::xml_node page, const QString& file,
    const QString& language, const Translations* toc, const Translations* misc);

// The contents and navigation-text dictionaries of a language file's data element.
Translations BuildTOCTranslationsDict(pugi::xml_node data, QStringList& errors, const QString& language);
Translations BuildMiscTranslationsDict(pugi::xml_node data, QStringList& errors, const QString& language);
// The contents file with every page name and navigation text translated.
QStringList ApplyTranslationToTOC(const QString& file, const QString& language, const Translations* toc,
    const Translations* misc, const BookSettings& book);
// The HTML Help project's "Language=0x" line set to the language's locale.
void ApplyTranslationLanguageToCHMProjectFile(const BookSettings& book, const QString& language,
    const QString& languageFolder, QStringList& errors, const MSLocaleTable& locales);

// The translation markers removed from every visible page file of the tree; afterEach, when
// set, runs after each file.
void RemoveTranslationTags(const QString& item, const QString& pageSuffix, const std::function<void()>& afterEach = {});

} // namespace TranslationApplier
