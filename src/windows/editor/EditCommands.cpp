#include "windows/editor/EditCommands.h"

#include "foundation/TextHelpers.h"

std::optional<ImageRef> EditCommands::ImageRefFromTag(const ImageDict& images, const QString& tagText)
{
    if (const ImageRef* image = images.Find(ImageRef::TagId(tagText)))
        return *image;
    return std::nullopt;
}

void EditCommands::DeleteSelection()
{
    {
        IgnoreScope ignore(pContext.state);
        pContext.area.SetSelText(QString());
    }
    pContext.SetDirty(true);
}

bool EditCommands::EditDelete()
{
    EditorState& state = pContext.state;
    const QString selected = pContext.area.SelText();
    if (state.inPlaceholder) {
        DeleteSelection();
    } else if (state.InImage) {
        if (const auto image = ImageRefFromTag(state.imageDict, selected)) {
            // The window's hook leaves a missing file alone and asks before the Trash.
            if (!image->ImageName.isEmpty() && pContext.hooks.DeleteImage)
                pContext.hooks.DeleteImage(image->ImageName, image->isQTMovie);
            DeleteSelection();
        }
    } else if (state.InStyle || Text::StartsWith(selected, u"[[CSSQuickStyle name=")
        || Text::Equals(selected, QStringLiteral("[[/CSSQuickStyle]]"))) {
        if (state.isInTranslationTag)
            pContext.Beep();
        else
            pQuickStyles.RemoveQuickStyleFromTextSelection();
    } else if (state.isInTranslationTag) {
        if (pContext.hooks.RemoveTranslationTag)
            pContext.hooks.RemoveTranslationTag();
    }
    return true;
}

bool EditCommands::EditSelectAll()
{
    IgnoreScope ignore(pContext.state);
    pContext.area.Select(0, pContext.area.Length());
    return true;
}
