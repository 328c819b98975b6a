#pragma once

// The movie form's steps without its window: the writer picks a ".mov" file, which is copied
// into the book's "extras" folder, blanks of its name made "_" in the copy. The answer is the
// line the page editor's movie command reads: "QuickTime Movie: " and the copy's name.

#include <QString>
#include <QStringList>

#include <functional>

class UserPrompts;
struct ModelContext;

class MovieChooser {
public:
    using ChooseFile
        = std::function<QString(const QString& prompt, const QString& startFolder, const QStringList& extensions)>;

    MovieChooser(UserPrompts& prompts, const ModelContext& context, ChooseFile chooseFile)
        : pPrompts(prompts)
        , pContext(context)
        , pChooseFile(std::move(chooseFile))
    {
    }

    // The empty text when the writer chose nothing or declined; otherwise the movie line, also
    // after a copy that failed (the writer was told).
    QString initQT();

private:
    UserPrompts& pPrompts;
    const ModelContext& pContext;
    ChooseFile pChooseFile;
};
