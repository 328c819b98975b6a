#pragma once

// What a page conversion reads of the application: the run it belongs to, the project window's
// book and tree, the placeholder, CSS and quick-style libraries, and the list of pages a build
// leaves out. The caller (the build, the preview, a test) fills it; the converter keeps a copy
// of the pointers for the one page it converts.

#include "foundation/OrderedDict.h"
#include "html/HTMLUtils.h"
#include "model/BookFolders.h"

#include <QFileInfo>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class StyleDef;
class UserDefCSS;
struct ModelContext;

namespace pugi {
class xml_document;
}

// A page file parsed once for a conversion, so that the readers after the first (head, images,
// the build's image check) do not parse it again. Kept with the file it came from: a reader of
// another file reads that file itself.
struct ParsedPageFile {
    QString file;
    // Null when the file did not parse; the readers then read it themselves, as without one.
    std::shared_ptr<const pugi::xml_document> doc;
    // The file holds bytes XML forbids, which the read left out.
    bool repaired = false;

    // The page file read now (PageFiles::GetXMLDocForFile, with its repair in memory).
    static ParsedPageFile Read(const QString& file);
    // The node's parsed page file: the held document when it is of that file, otherwise the
    // file read now (PageFiles::GetXMLDocForFolderRef).
    std::shared_ptr<const pugi::xml_document> For(const ModelContext& model, const FolderRef* ref) const;
};

// The image files one page's conversion looked up, by the tag text that named them, so that the
// build's missing-image check of the same page reads the lookup instead of repeating it. Filled
// by the converter when the caller hands one in; the caller starts a new one for every page.
struct PageImageFiles {
    struct Lookup {
        QString tag;
        // ImageRef::GetImageFile of the tag.
        QString file;
        // The file's state as the converter found it (empty for an empty path).
        QFileInfo info;
    };
    QList<Lookup> lookups;

    // The lookup of exactly this tag text; null when the converter did not make one.
    const Lookup* Find(QStringView tag) const;
};

// The CSS library: definition name to definition.
using CSSDefinitionDict = OrderedDict<QString, std::shared_ptr<UserDefCSS>>;

struct ConvertContext {
    // The run's state: preview or build, page suffix, class registry, image list, tab text,
    // error log. Must be set; the converter writes classes and images into it.
    HTMLUtils::RunState* run = nullptr;
    // The project window (node cache, source folder, database); null when there is none, which
    // leaves raw-HTML page references and navigation placeholders unresolved.
    const ModelContext* model = nullptr;
    // The placeholder library; null when the application has none.
    const Placeholders::Dict* placeholders = nullptr;
    // The CSS library; null counts as empty.
    const CSSDefinitionDict* cssDict = nullptr;
    // The quick style of a name, or null when there is none. Empty: no quick styles.
    std::function<std::shared_ptr<StyleDef>(const QString& name)> quickStyle;
    // Page ids that an omit placeholder left out of the current build; the converter appends.
    // Null: nobody keeps the list.
    OmittedPages* omitArr = nullptr;
    // Where the book's images and extras are, for the check that an image file exists.
    BookFolderState folders;
    // The page file's text of a node. Empty: read through PageFiles with the model context.
    std::function<QString(const FolderRef& page)> pageRTF;
    // The page file the conversion has parsed. ConvertToHTML fills it; a build may hand one in.
    ParsedPageFile pageFile;
    // Where the converter notes the image files it looked up; null: nobody wants them.
    PageImageFiles* imageFiles = nullptr;
};
