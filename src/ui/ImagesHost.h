#pragma once

// The image windows as a page editor reaches them: the image information dialog, the preview
// window, the one image information floater, and the movie chooser.

#include "model/ImageRef.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class QImage;

class ImagesHost {
public:
    virtual ~ImagesHost() = default;

    // Whether a tag other than the edited one, on its page or another, names a file.
    using FileInUse = std::function<bool(const QString& name)>;

    // The modal image information dialog for a record (none for a new image): the new record on
    // OK, nullopt on Cancel. A replaced file may go to the Trash only when it is not in use.
    virtual std::optional<ImageRef> EditImageSettings(const std::optional<ImageRef>& image, const FileInUse& inUse) = 0;
    // A new preview window of the picture, titled with the file name.
    virtual void ShowImagePreview(const QImage& picture, const QString& title) = 0;
    // Whether the image information floater is open.
    virtual bool HasImageInfoFloater() const = 0;
    // Fills and shows the floater, made when none is open; a coordinate of 0 or less keeps the
    // floater's own. Without a record it empties an open floater's fields and shows nothing.
    virtual void ShowImageInfo(const ImageRef* image, QPoint topLeft) = 0;
    // The movie form of the help viewer links dialog: "QuickTime Movie: " and the copied file's
    // name, or the empty text when the writer cancelled.
    virtual QString ChooseQuickTimeMovie() = 0;
};
