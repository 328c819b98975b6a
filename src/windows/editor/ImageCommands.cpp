/*
 * Turns image and movie commands into tags in the page text, each backed by a record in the
 * state's imageDict under the tag's id. SelectedImage reads the selected tag against the book's
 * folders, the host's dialogs return a changed or new record, and InsertImage writes tag and
 * record over the selection. Text is replaced under an IgnoreScope; once that scope has ended,
 * Changed marks the page dirty and has the selection tracked again. CheckTextForImages stands
 * apart: it finds tags without a usable file and hands the area a finder that marks them.
 */
#include "windows/editor/ImageCommands.h"

#include "foundation/Globals.h"
#include "foundation/TextHelpers.h"
#include "model/ImageTags.h"
#include "model/PageMarkup.h"
#include "ui/ImagesHost.h"
#include "windows/editor/EditCommands.h"
#include "windows/editor/RawHTMLSections.h"
#include "windows/editor/SelectionTracking.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSet>

namespace {

const QString kMoviePrefix = QStringLiteral("QuickTime Movie: ");

// A tag typed in right after a link run would take the run's look and lengthen the link, whose
// record then no longer matches its text.
void TakeNoLinkLook(EditorTextArea& area)
{
    area.SetSelTextColor(Color(0));
    area.SetSelUnderline(false);
}

bool IsItem(const QString& item, const char16_t* text) { return Text::Equals(item, QStringView(text)); }

// A movie's name goes into the tag unquoted, where "=" and ";" would end its value.
bool UsableMovieName(const QString& name, const BookFolderState& folders)
{
    return !name.contains(u'=') && !name.contains(u';') && !BookFolders::ExtrasFilePath(folders, name).isEmpty();
}

} // namespace

BookFolderState ImageCommands::Folders() const
{
    return pContext.hooks.imageFolders ? pContext.hooks.imageFolders() : BookFolderState();
}

// The returned test holds a pointer to this object and reads the page text each time it is asked,
// so its answer follows later edits, and it must not outlive this object.
ImagesHost::FileInUse ImageCommands::FileInUse() const
{
    // The edited tag is still in the text: a second tag naming the file keeps it.
    return [this](const QString& name) {
        return ImageTags::CountTagsNaming(pContext.area.Text(), name) > 1
            || (usedByOtherPages && usedByOtherPages(name));
    };
}

void ImageCommands::Changed()
{
    pContext.SetDirty(true);
    pTracking.TrackSelection();
}

std::optional<ImageRef> ImageCommands::SelectedImage() const
{
    if (!pContext.state.InImage)
        return std::nullopt;
    const BookFolderState folders = Folders();
    return EditCommands::ImageRefFromTag(pContext.state.imageDict, pContext.area.SelText(), &folders);
}

void ImageCommands::InsertImage(ImageRef image)
{
    EditorState& state = pContext.state;
    EditorTextArea& area = pContext.area;
    // Its own step, so that Undo takes back the image and nothing typed before it.
    pHistory.FieldModified(QStringLiteral("Text Change"));
    // Id 0 stands for a record not yet in the dictionary. An edited image arrives with its old id,
    // so the new tag keeps the number of the one it replaces.
    if (image.id == 0) {
        image.id = ImageTags::GetNextImageID(state.imageDict);
        state.imageDict.SetValue(image.id, image);
    }
    QString text = ImageTags::GetImageInfo(&image, Folders());
    const int start = area.SelStart();
    // The length is measured before a return may be added, so the look set below covers the tag
    // alone. At the very end of a 40-character text a 30-character tag goes in as 31 characters,
    // of which 30 are styled. A tag that replaces a selection starts before the end and gets no
    // return.
    const int length = int(text.size());
    if (start >= area.Length())
        text += u'\r';
    pSections.CheckWithinZOVHTMLSection(start);
    // Inside custom HTML the tag goes in as ConvertImageTagForZOVHTML gives it, and no bold or
    // colour is set on it.
    if (state.isCustomHTML) {
        {
            const IgnoreScope ignore(state);
            area.SetSelText(ImageTags::ConvertImageTagForZOVHTML(text));
        }
        Changed();
        return;
    }
    {
        const IgnoreScope ignore(state);
        area.SetSelText(text);
        area.Select(start, length);
        TakeNoLinkLook(area);
        area.SetSelBold(true);
        // The selection was needed only to set the look; the caret ends in front of the image tag,
        // whereas a movie's tag leaves it behind.
        area.Select(start, 0);
    }
    state.imageDict.SetValue(image.id, image);
    Changed();
    if (pHost != nullptr && pHost->HasImageInfoFloater())
        pHost->ShowImageInfo(&image, QPoint(0, 0));
}

bool ImageCommands::_EditInsertimage_Action()
{
    const std::optional<ImageRef> image = SelectedImage();
    if (image && image->isQTMovie) {
        pContext.Beep();
        return true;
    }
    if (pHost == nullptr) {
        pContext.Beep();
        return true;
    }
    // With no image selected the dialog gets nullopt and the tag goes in at the caret; with one
    // selected the new tag takes the old one's place. A dialog that returns nothing leaves text,
    // records and history alone.
    if (const std::optional<ImageRef> result = pHost->EditImageSettings(image, FileInUse()))
        InsertImage(*result);
    return true;
}

void ImageCommands::EditImage(const ImageRef& image)
{
    if (pHost == nullptr) {
        pContext.Beep();
        return;
    }
    // The dialog is given the record as checked against its file.
    const std::optional<ImageRef> checked = SelectedImage();
    if (const std::optional<ImageRef> result = pHost->EditImageSettings(checked ? *checked : image, FileInUse()))
        InsertImage(*result);
}

void ImageCommands::HandleImageMenuSelections(const QString& item)
{
    const std::optional<ImageRef> image = SelectedImage();
    if (IsItem(item, u"Insert Image")) {
        _EditInsertimage_Action();
        return;
    }
    if (!pContext.state.InImage || !image)
        return;
    if (IsItem(item, u"Delete image") || IsItem(item, u"Delete Movie")) {
        // The file is dealt with while the tag is still in the text, because FileInUse looks for
        // more than one tag. Were the tag removed first, a second tag naming the file would count
        // as 1 and the file would be offered to the Trash. The tag goes whatever the writer
        // answers.
        DeleteImage(image->ImageName, image->isQTMovie);
        {
            const IgnoreScope ignore(pContext.state);
            pContext.area.SetSelText(QString());
        }
        Changed();
    } else if (IsItem(item, u"Image Info")) {
        ShowImageInfo(*image);
    } else if (IsItem(item, u"View image")) {
        if (!image->ImageName.isEmpty())
            ShowImagePreview(image->ImageName);
    } else if (IsItem(item, u"Edit image attributes")) {
        EditImage(*image);
    }
}

void ImageCommands::DeleteImage(const QString& name, bool isMovie)
{
    // SelectedImage gives an empty name when the file is missing, so deleting such a tag asks
    // nothing.
    if (name.isEmpty())
        return;
    const QString path = ImageTags::RecordFilePath(name, isMovie, Folders());
    // A name that leaves the book's folder, or a file that is gone, is not asked about.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // The tag being deleted is still in the text: another one naming the file keeps it.
    if (FileInUse()(name))
        return;
    const QString kind = isMovie ? QStringLiteral("QuickTime") : QStringLiteral("image");
    if (!pContext.prompts.MyConfirmExplained(QStringLiteral("Move to trash?"),
            QStringLiteral("Would you like Quillory to move the ") + kind + QStringLiteral(" file to the Trash?"),
            false))
        return;
    if (moveToTrash)
        moveToTrash(path);
}

void ImageCommands::EmbedQuickTimeMovieTag()
{
    if (pHost == nullptr) {
        pContext.Beep();
        return;
    }
    const QString result = pHost->ChooseQuickTimeMovie();
    if (result.isEmpty())
        return;
    const BookFolderState folders = Folders();
    ImageRef movie;
    movie.isQTMovie = true;
    movie.ImageName = Text::ReplaceFirst(result, kMoviePrefix, QString());
    // The name is checked before an id is taken, so a refused movie such as "a=b.mov" leaves no
    // record behind.
    if (!UsableMovieName(movie.ImageName, folders)) {
        pContext.prompts.myAlert(QStringLiteral("The movie \"") + movie.ImageName
                + QStringLiteral("\" cannot be embedded: its file name may not hold \"=\", \";\" or a folder. "
                                 "Please rename the file and embed it again."),
            true);
        return;
    }
    EditorState& state = pContext.state;
    movie.id = ImageTags::GetNextImageID(state.imageDict);
    state.imageDict.SetValue(movie.id, movie);
    {
        const IgnoreScope ignore(state);
        EditorTextArea& area = pContext.area;
        const int start = area.SelStart();
        const QString tag = ImageTags::GetImageInfo(&movie, folders);
        area.SetSelText(tag);
        area.Select(start, int(tag.size()));
        TakeNoLinkLook(area);
        // Leaves the caret right after the tag: a 25-character tag put in at 10 leaves it at 35.
        area.Select(start + int(tag.size()), 0);
    }
    Changed();
}

void ImageCommands::ShowImageInfo(const ImageRef& image)
{
    if (pHost == nullptr)
        return;
    if (pHost->HasImageInfoFloater()) {
        pHost->ShowImageInfo(&image, QPoint(0, 0));
        return;
    }
    const QPoint mouse = mousePos ? mousePos() : QPoint();
    pHost->ShowImageInfo(&image, QPoint(mouse.x() + 20, mouse.y()));
}

void ImageCommands::ShowImagePreview(const QString& name)
{
    const QString file = BookFolders::ImageFilePath(Folders(), name);
    QImage picture;
    if (!file.isEmpty() && QFileInfo(file).isFile()) {
        QImageReader reader(file);
        const QSize size = reader.size();
        // The size is checked before anything is decoded, and a file whose reader cannot tell its
        // size is refused too. 8192 by 8192 is exactly the limit and passes. The product is taken
        // in 64 bits, since 50000 by 50000 would overflow an int.
        if (size.isValid() && qint64(size.width()) * size.height() <= kMaxPreviewPixels)
            picture = reader.read();
    }
    if (picture.isNull()) {
        pContext.prompts.myAlert(QStringLiteral("There was a problem showing the selected image."), false);
        return;
    }
    if (pHost != nullptr)
        pHost->ShowImagePreview(picture, name);
}

void ImageCommands::CheckTextForImages()
{
    const QString text = pContext.area.Text();
    const BookFolderState folders = Folders();
    // Holds the full text of each tag without a record or file, so the finder below compares
    // strings and never goes to the disk. A file added or removed later shows only after the next
    // check.
    QSet<QString> missing;
    for (const PageMarkup::TagPair& pair :
        PageMarkup::PairTags(text, PageMarkup::kImageLinkOpen, PageMarkup::kImageLinkClose)) {
        // Both positions are 1-based starts, so the length takes in the closing mark: opening at
        // 11, closing at 40 with a mark of 5 characters gives 40 + 5 - 11 = 34.
        const int tagLength = pair.closeStart + int(PageMarkup::kImageLinkClose.size()) - pair.openStart;
        const QString tag = Text::Mid(text, pair.openStart, tagLength);
        const std::optional<ImageRef> image = EditCommands::ImageRefFromTag(pContext.state.imageDict, tag, &folders);
        if (!image || !ImageTags::FindImage(image->ImageName, image->isQTMovie, folders))
            missing.insert(tag);
    }
    // The mark is drawn over the tag, never given to it, so a save writes the tag as it was.
    pContext.area.SetMarkFinder(EditorTextArea::MarkSource::MissingImages, [missing](const QString& paragraph) {
        QList<EditorTextArea::Mark> marks;
        if (missing.isEmpty())
            return marks;
        for (const PageMarkup::TagPair& pair :
            PageMarkup::PairTags(paragraph, PageMarkup::kImageLinkOpen, PageMarkup::kImageLinkClose)) {
            const int tagLength = pair.closeStart + int(PageMarkup::kImageLinkClose.size()) - pair.openStart;
            // The whole tag must match, so a tag edited since the check loses its mark. Marks
            // count from 0 within the paragraph, hence the 1 taken off.
            if (missing.contains(Text::Mid(paragraph, pair.openStart, tagLength)))
                marks.append({ pair.openStart - 1, tagLength, Globals::MissingColor, false });
        }
        return marks;
    });
}

ImageCommands::MenuItem ImageCommands::InsertImageItem() const
{
    MenuItem item;
    if (!pContext.state.InImage) {
        item.text = QStringLiteral("Insert Image");
        return item;
    }
    item.text = QStringLiteral("Edit Image Attributes");
    const QString selected = pContext.area.SelText();
    const ImageRef* record = pContext.state.imageDict.Find(ImageRef::TagId(selected));
    // The record decides what is a movie; a tag without one is judged by its name's ending. Movies
    // disable the item, as _EditInsertimage_Action only beeps for them.
    const bool movie = record != nullptr ? record->isQTMovie
                                         : Text::EndsWith(ImageTags::ImageNameFromTag(selected), QStringView(u".mov"));
    item.enabled = !movie;
    return item;
}
