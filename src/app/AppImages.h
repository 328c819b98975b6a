#pragma once

// The application's side of the image windows: the image information dialog with the open
// book's folders, the preview windows, the one image information floater and the movie
// chooser, for every page editor.

#include "ui/ImagesHost.h"

class App;
class UserPrompts;

class AppImages final : public ImagesHost {
public:
    explicit AppImages(App& app, UserPrompts& prompts)
        : pApp(app)
        , pPrompts(prompts)
    {
    }

    std::optional<ImageRef> EditImageSettings(const std::optional<ImageRef>& image, const FileInUse& inUse) override;
    void ShowImagePreview(const QImage& picture, const QString& title) override;
    bool HasImageInfoFloater() const override;
    void ShowImageInfo(const ImageRef* image, QPoint topLeft) override;
    QString ChooseQuickTimeMovie() override;

    // The open panel's filter for images of these name extensions, labelled with their kinds:
    // "JPEG, PNG images (*.jpg *.jpeg *.png)".
    static QString FileFilter(const QStringList& extensions);
    // The open panel of the image windows.
    static QString ChooseFile(const QString& prompt, const QString& startFolder, const QStringList& extensions);

private:
    App& pApp;
    UserPrompts& pPrompts;
    // The folder of the last picture chosen in this run.
    QString pImageMasterFolder;
};
