#pragma once

// What the find windows need of the application: the project window's book, the application's
// current find request, and the page editors' find commands.

#include "model/FolderRef.h"
#include "ui/FindHandler.h"

#include <QList>

class BooksHost;
class MenusHost;
struct ModelContext;

// A page editor's find commands.
class FindEditor {
public:
    virtual ~FindEditor() = default;
    // The next hit from start (-1: from the end of the selection); false when there is none.
    virtual bool FindInWindow(const FindHandlerPtr& handler, int start) = 0;
    // Selects the count-th hit; 0 when there are fewer.
    virtual int FindText(const FindHandlerPtr& handler, int count) = 0;
    // Selects the first occurrence of the text, quietly.
    virtual void HiliteText(const QString& text) = 0;
};

class FindHost {
public:
    virtual ~FindHost() = default;
    // The project window's model; null without a project window.
    virtual ModelContext* FindModel() = 0;
    // The front page editor's find; null when no editor is open.
    virtual FindEditor* FrontFindEditor() = 0;
    // The editor of a page, opened or brought forward; null when none could be opened.
    virtual FindEditor* OpenFindEditor(const FolderRefPtr& page) = 0;
    // The application's current request (App.FindHdlr).
    virtual FindHandlerPtr& CurrentFind() = 0;
    // The book's root, then every chapter at every depth.
    virtual QList<FolderRefPtr> ChapterRefs() = 0;
    // The application's menus and books, which give the find windows their menu bar; without
    // them a window has none.
    virtual MenusHost* FindMenus() { return nullptr; }
    virtual BooksHost* FindBooks() { return nullptr; }
};
