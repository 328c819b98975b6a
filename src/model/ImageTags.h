#pragma once

// The page editor's reading and writing of image tags that needs no text area: the file name a
// tag holds, the next free id, the text inserted for a record, the raw-HTML form of a tag, the
// look-up of an image's file, and whether a file is still named by some tag of the book.

#include "model/BookFolders.h"
#include "model/PageDocument.h"

#include <QString>

struct ModelContext;

namespace ImageTags {

// The tag without its markers and "src=", up to "; id" when it holds one: the file name of a
// short tag.
QString ImageNameFromTag(const QString& tagText);
// One more than the largest id of the page's records; 1 for a page without records.
qint32 GetNextImageID(const ImageDict& images);
// The text the editor inserts for a record: its short tag, or one of the texts that tell what is
// missing (no source folder, no name, no folder).
QString GetImageInfo(const ImageRef* image, const BookFolderState& folders);
// The img element that stands for a tag inside a raw-HTML section.
QString ConvertImageTagForZOVHTML(const QString& tagText);
// Whether the book's images folder (the extras folder for a movie) holds a file of that name.
bool FindImage(const QString& name, bool isMovie, const BookFolderState& folders);
// The file a record's name stands for, inside the book's own images or extras folder; empty
// when the name is not one plain file name there or the folder is missing.
QString RecordFilePath(const QString& name, bool isMovie, const BookFolderState& folders);

// How many complete image tags of a text name the file (the name compared exactly, as the file
// system compares it).
int CountTagsNaming(const QString& text, const QString& name);
// Whether a page of the book other than the one being edited holds a tag naming the file. Every
// page of the tree is read from its stored file; a page that cannot be read counts as using it,
// so that a file is never trashed on a guess.
bool UsedByOtherPages(const ModelContext& context, qint32 pageId, const QString& name);

} // namespace ImageTags
