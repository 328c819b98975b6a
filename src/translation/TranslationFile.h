#pragma once

// The translation file (.zotf): every translatable text of a book in one XML file for
// translators: the tagged runs of every page with the page's full text, the captions,
// alternative texts and titles of its images, its description and keywords, the names of the
// pages as the contents show them and the book's navigation link texts.
//
// The export is a job: it reads the book and its pages, asks and tells through the prompts,
// reports through the progress and writes the file once, whole, at its end.

#include "foundation/OrderedDict.h"
#include "rtf/RTFHelpers.h"

#include <QList>
#include <QPair>
#include <QString>
#include <pugixml.hpp>

#include <atomic>
#include <memory>

class BookSettings;
class FolderRef;
class Progress;
class UserPrompts;
struct ModelContext;

struct TranslationFileParams {
    // The project window's book, tree and source folder; must be set.
    const ModelContext* model = nullptr;
    // The placeholder library; unset: placeholder tags stay as they are.
    RTFHelpers::PlaceholderLookup placeholders;
    UserPrompts* prompts = nullptr;
    Progress* progress = nullptr;
    // Set from elsewhere to stop between pages; nothing is written then.
    const std::atomic_bool* cancel = nullptr;
};

namespace TranslationFile {

inline const QString kExtension = QStringLiteral(".zotf");
inline const QString kComplete = QStringLiteral("The translation file is complete.");
inline const QString kNoBaseLanguage
    = QStringLiteral("The base language needs to be defined in the Help book Settings window.");
inline const QString kCannotCreate = QStringLiteral("There is a problem creating the translation data.");
inline const QString kCannotWrite = QStringLiteral("The translation file could not be written.");

// The home page's section of its title: the text of its title element.
inline const QString kPageTitleSection = QStringLiteral("ZOVPageTitle");
// The home page's section of the book's title, which an Apple Help bundle names in each language
// folder; an HTML Help book's home page bears that title as its own.
inline const QString kBookTitleSection = QStringLiteral("ZOVBookTitle");
// The navigation-text section of the contents page's title.
inline const QString kContentsTitleSection = QStringLiteral("ContentsPageTitle");

// A section table: section name to text, a later entry replacing an earlier one.
using Sections = OrderedDict<QString, QString>;

// The whole export (winMain.SaveTranslationFile); the file written, or empty.
QString SaveTranslationFile(const TranslationFileParams& params);

// The page text as translators get it: entities decoded, placeholders expanded, style, image,
// anchor, page-link and raw-HTML markup removed. Translation tags stay.
QString FullText(const QString& pageText, const RTFHelpers::PlaceholderLookup& placeholders);
// The run of each translation tag, by its number, from a full text.
void TagSections(const QString& fullText, Sections& sections);

// The page element of one node (winMain.SaveTranslationPage); nothing when the page yields no
// section.
void SaveTranslationPage(
    const std::shared_ptr<FolderRef>& node, const TranslationFileParams& params, pugi::xml_node data);
// The contents entries a translation file lists: (page id, display name) of every page but the
// home page, in tree order.
QList<QPair<QString, QString>> ContentsEntries(const ModelContext& model);
// The navigation texts a translation file lists for the book: section name to text.
Sections NavigationTexts(const BookSettings& book);
// The contents page: one section per (id, display name) pair.
void SaveTranslationTOC(const QList<QPair<QString, QString>>& contents, const QString& target, pugi::xml_node data);
// The navigation-text page; nothing when no text applies.
void SaveTranslationGenericItems(const BookSettings& book, pugi::xml_node data);

} // namespace TranslationFile
