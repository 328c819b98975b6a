#pragma once

// The movie form's steps without its window: the writer's choice of a movie file is checked, and
// on OK the file is copied into the book's "extras" folder, blanks of its name made "_" in the
// copy; the chosen file itself is left as it is. The answer is the line the page editor's movie
// command reads: "QuickTime Movie: " and the copy's name.

#include <QString>

#include <functional>

class UserPrompts;
struct ModelContext;

class MovieChooser {
public:
    // context: the project window's, whose book takes the movie; none has no book to copy into.
    MovieChooser(UserPrompts& prompts, const ModelContext* context)
        : pPrompts(prompts)
        , pContext(context)
    {
    }

    static constexpr const char* kMoviePrefix = "QuickTime Movie: ";

    // The Choose button's file: true when it is kept. A name that would break the page's tag is
    // refused with a message; one with blanks is kept only when the writer agrees to the copy's
    // new name. A refused or declined choice keeps the earlier one.
    bool Choose(const QString& file);
    const QString& appFile() const { return pAppFile; }

    // OK: copies the kept file and answers the movie line, also after a copy that failed (the
    // writer was told). beforeMessages runs after the copy, before any message.
    QString CreateResult(const std::function<void()>& beforeMessages = {});

private:
    UserPrompts& pPrompts;
    const ModelContext* pContext;
    QString pAppFile;
};
