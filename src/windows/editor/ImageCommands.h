#pragma once

// The page editor's image and movie commands: insert or edit an image through the image
// information dialog, embed a movie, delete a tag's file with the writer's consent, show the
// image information floater or a preview, and colour each tag by whether its file is there.
// The windows are the images host's; without one the commands that need a window beep.

#include "ui/ImagesHost.h"
#include "windows/editor/EditorContext.h"
#include "windows/editor/EditorUndoHistory.h"

#include <QPoint>

#include <functional>
#include <optional>

class RawHTMLSections;
class SelectionTracking;

class ImageCommands {
public:
    ImageCommands(
        EditorContext& context, RawHTMLSections& sections, SelectionTracking& tracking, EditorUndoHistory& history)
        : pContext(context)
        , pSections(sections)
        , pTracking(tracking)
        , pHistory(history)
    {
    }

    void SetHost(ImagesHost* host) { pHost = host; }
    // Whether a page other than this one names the file; unset, no other page is consulted.
    std::function<bool(const QString& name)> usedByOtherPages;
    // Moves a file to the Trash; unset, nothing is moved.
    std::function<void(const QString& path)> moveToTrash;
    // The mouse pointer in screen coordinates.
    std::function<QPoint()> mousePos;

    // The selected tag's record, the file checked: nullopt without one, an empty name when the
    // file is missing.
    std::optional<ImageRef> SelectedImage() const;

    // Puts the record's tag in place of the selection; a record without an id gets the next one.
    void InsertImage(ImageRef image);
    // The Edit menu's Insert Image (Edit Image Attributes on a selected image).
    bool _EditInsertimage_Action();
    // The image items of the contextual menu, by their text.
    void HandleImageMenuSelections(const QString& item);
    // Offers the file to the Trash when no other tag of this page nor another page names it.
    void DeleteImage(const QString& name, bool isMovie);
    // Embeds a movie chosen in the movie dialog at the selection.
    void EmbedQuickTimeMovieTag();
    // Opens the settings of a tag's record (a double click on it).
    void EditImage(const ImageRef& image);
    void ShowImageInfo(const ImageRef& image);
    void ShowImagePreview(const QString& name);
    // Colours every complete tag black when its record and file are there and red otherwise,
    // then puts the selection back.
    void CheckTextForImages();

    // The Edit menu item: its caption and whether it is enabled.
    struct MenuItem {
        bool enabled = true;
        QString text;
    };
    MenuItem InsertImageItem() const;

    // The largest picture a preview decodes, in pixels: larger files are refused, not read.
    static constexpr qint64 kMaxPreviewPixels = 64LL * 1024 * 1024;

private:
    BookFolderState Folders() const;
    ImagesHost::FileInUse FileInUse() const;
    void Changed();

    EditorContext& pContext;
    RawHTMLSections& pSections;
    SelectionTracking& pTracking;
    EditorUndoHistory& pHistory;
    ImagesHost* pHost = nullptr;
};
