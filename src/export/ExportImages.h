#pragma once

// What a built book needs besides its pages: the images its pages show, the arrow images of
// collapsible contents, and the book's "extras" folder of movies, scripts and other files.

#include "foundation/OrderedDict.h"
#include "model/ImageRef.h"

#include <QString>
#include <QStringList>

#include <functional>

class BookSettings;
class FolderRef;
struct BookFolderState;
struct ModelContext;
struct PageImageFiles;
struct ParsedPageFile;

// The images of one build: ImageRef::BuildKey to its record; an image used both in a bundle's
// language folder and outside it is listed for each.
using ExportImageDict = OrderedDict<QString, ImageRef>;

namespace ExportImages {

// The image names a finished page refers to, in the order of its "<img id=" tags (names repeat
// when tags do). A tag takes the name after the next "images/" (wherever it is); the name ends
// where its attribute value ends (its closing quote, or for an unquoted value a blank or ">").
// The scan stops with no "images/" left in the text, at a tag whose name never ends, or with no
// ">" after a tag. Character references in a name are decoded.
QStringList FindImageNames(const QString& pageHTML);

// Lists every image FindImageNames finds that the list does not hold yet, for either folder.
void GetExportFileImages(const QString& pageHTML, ExportImageDict& images);
// Adds the images of these names (FindImageNames of a page) that the list does not hold yet, in
// order: GetExportFileImages with the names found beforehand.
void AddImageNames(const QStringList& names, ExportImageDict& images);

// Copies every listed image from the book's images folder into rootFolder/images, or, for a
// help-book bundle and an image flagged for the language folder, into
// rootFolder/<baselanguage>.lproj/images. Images are copied in name order. An image missing from
// the images folder, or whose name is not one plain file name, is not copied and gets a line in
// errorLog. A movie is left out: it lives in the extras folder, which CopyExtrasFolder copies.
// Returns the number of images that could not be put in place (a target folder that cannot be
// made, a copy that failed); 0 is success. With no root folder every image counts. The copies
// are made on up to threads threads; the lines come in name order whatever their number.
qint32 CopyExportImageFiles(const BookSettings& book, const QString& rootFolder, const ExportImageDict& images,
    QStringList& errorLog, int threads = 1);

// The names of the images a page's records name whose file is missing from the book's images
// folder (a movie: its extras folder). The converter writes such an image without its name, so
// the build could not tell afterwards which one it was: the page's own image records say.
// parsed is the page's parsed file and parsedRTF its text, decoded once for the conversion (an
// empty parsed file: the page file is read here). lookedUp holds the files the converter looked
// up for this page, by tag text; a tag it did not look up is looked up here.
QStringList MissingImages(const ModelContext& model, const FolderRef& page, const BookFolderState& folders,
    const ParsedPageFile& parsed, const QString& parsedRTF, const PageImageFiles& lookedUp);
// The error log's line for such an image of the page file pageFile, naming the folder it is
// missing from.
QString MissingImageLine(const QString& image, const QString& pageFile);

// The file gifName + ".gif" among the application's resources; empty when it is not there.
QString GetUpDownGIF(const QString& gifName);

// Copies the "extras" folder of the source folder, when it holds any visible item, into
// targetFolder (as targetFolder/extras). 0 when there was nothing to copy or everything was
// copied; otherwise the copy result of ExportFolders::CopyFolder.
qint32 CopyExtrasFolder(const QString& srcFolder, const QString& targetFolder);
// The files below targetFolder/extras as "extras/<path>" with "/" between folders, in name order.
QStringList ExtrasFiles(const QString& targetFolder);

// Result codes of CopyFileToExtrasFolder.
enum ExtrasCopyResult : qint32 {
    kExtrasCopied = 0,
    kExtrasUnavailable = -1, // the file, the book's source folder or its "extras" folder is missing
    kExtrasNameTaken = -2, // "extras" already holds an item of the copy's name (the file itself included)
    kExtrasNoBookOrCopy = -13 // no open source folder or selected book, or the copy failed
};

// Copies a file the writer chose (a movie, a script) into the current book's "extras" folder,
// made when missing. Blanks of its name become "_" in the copy; the chosen file itself keeps its
// name. copiedName, when given, receives the copy's name.
qint32 CopyFileToExtrasFolder(const QString& file, const ModelContext& context, QString* copiedName = nullptr);

} // namespace ExportImages
