/*
 * Carries out Delete and Select All on the page's text. Delete goes by the flags the selection
 * tracking left in EditorState and by the selected text, and removes one kind of tag; EditDelete
 * then compares the RTF before and after to decide whether an undo step is due. Select All clears
 * those flags itself, so the two commands depend on each other through them.
 */
#include "windows/editor/EditCommands.h"

#include "foundation/TextHelpers.h"
#include "model/PageMarkup.h"

#include <QFileInfo>

std::optional<ImageRef> EditCommands::ImageRefFromTag(
    const ImageDict& images, const QString& tagText, const BookFolderState* folders)
{
    const ImageRef* found = images.Find(ImageRef::TagId(tagText));
    if (found == nullptr)
        return std::nullopt;
    // A copy, so that clearing the name below leaves the page's own record whole.
    ImageRef image = *found;
    if (folders != nullptr) {
        const QString file = ImageRef::GetImageFile(tagText, *folders);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            image.ImageName.clear();
    }
    return image;
}

// The inner block ends the scope before the tracking runs, so Ignore has its earlier value by
// then.
void EditCommands::DeleteSelection()
{
    {
        IgnoreScope ignore(pContext.state);
        pContext.area.SetSelText(QString());
    }
    pContext.SetDirty(true);
    pTracking.TrackSelection();
}

bool EditCommands::EditDelete()
{
    // Text and links are both taken before the deletion, since the step is recorded afterwards and
    // must hold the earlier state.
    const QString before = pContext.area.RTFData();
    const std::optional<LinkDict> links = pContext.state.PageLinks;
    DeleteTag();
    // Recorded only when the text changed: a refusal leaves no step behind.
    if (pContext.area.RTFData() != before)
        pHistory.FieldModified(QStringLiteral("Delete"), before, links);
    return true;
}

void EditCommands::DeleteTag()
{
    EditorState& state = pContext.state;
    const QString selected = pContext.area.SelText();
    // The order decides when several flags are set: a placeholder wins over an image, and an image
    // over a style.
    if (state.inPlaceholder) {
        DeleteSelection();
    } else if (state.InImage) {
        const std::optional<BookFolderState> folders
            = pContext.hooks.imageFolders ? std::optional(pContext.hooks.imageFolders()) : std::nullopt;
        // A tag whose id has no record is left in the text.
        if (const auto image = ImageRefFromTag(state.imageDict, selected, folders ? &*folders : nullptr)) {
            // A missing file is not asked about; the window's hook asks before the Trash.
            if (!image->ImageName.isEmpty() && pContext.hooks.DeleteImage)
                pContext.hooks.DeleteImage(image->ImageName, image->isQTMovie);
            DeleteSelection();
        }
    } else if (state.InStyle || Text::StartsWith(selected, PageMarkup::kCSSQuickStyleStart)
        || Text::Equals(selected, PageMarkup::kCSSQuickStyleClose)) {
        // A style inside a translation tag is refused with a beep; the translation tag is removed
        // only when no style is concerned.
        if (state.isInTranslationTag)
            pContext.Beep();
        else
            pQuickStyles.RemoveQuickStyleFromTextSelection();
    } else if (state.isInTranslationTag) {
        if (pContext.hooks.RemoveTranslationTag)
            pContext.hooks.RemoveTranslationTag();
    }
}

bool EditCommands::EditSelectAll()
{
    EditorState& state = pContext.state;
    {
        IgnoreScope ignore(state);
        pContext.area.Select(0, pContext.area.Length());
    }
    // The flags told of the tag the caret was in; kept, Delete would take the whole page for it.
    state.WithinTag = false;
    state.InImage = false;
    state.InStyle = false;
    state.inPlaceholder = false;
    state.inAnchor = false;
    state.isInTranslationTag = false;
    return true;
}
