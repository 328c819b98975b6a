#pragma once

// What the library palette needs of the application: the page editor that was activated last,
// as the palette applies items to it, the project window's book for its default sets, the
// library folder and the help. The application implements it over the project window.

#include <QString>

#include <memory>

class BookSettings;
class QTextEdit;
class StyleDef;

// The front page editor as the palette acts on it.
class LibraryTarget {
public:
    virtual ~LibraryTarget() = default;
    // The selected text; empty with nothing selected.
    virtual QString SelText() const = 0;
    // Replaces the selection, or inserts at the caret, leaving the caret after the text; the
    // page counts as changed.
    virtual void SetSelText(const QString& text) = 0;
    // Puts the selection between open and close, its looks and links kept inside, leaving the
    // caret after close; one step that the editor's Undo takes back whole.
    virtual void WrapSelText(const QString& open, const QString& close) = 0;
    // The selection takes the quick style: its tags and looks, or its looks alone.
    virtual void ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool withoutTag) = 0;
    // Every quick style of the page takes its looks from the library again.
    virtual void UpdateStyles() = 0;
    // The placeholder's tags at the selection; nothing for a name the library lacks.
    virtual void ApplyPlaceHolder(const QString& name) = 0;
    // The text area takes the keyboard focus.
    virtual void FocusText() = 0;
    // The editor's window comes to the front.
    virtual void ShowFront() = 0;
    // The text area, for the Table Helper to write into.
    virtual QTextEdit* TextField() = 0;
};

class LibraryPaletteHost {
public:
    virtual ~LibraryPaletteHost() = default;
    // Whether a project window is open; never makes one.
    virtual bool HasMainWin() const = 0;
    // The page editor activated last; null without a project window or an open editor.
    virtual LibraryTarget* FrontWindow() = 0;
    // The book selected in the project window; null when none is.
    virtual std::shared_ptr<BookSettings> CurrentBook() const = 0;
    // Writes the book's settings file; false when it was not written.
    virtual bool WriteBookSettings(BookSettings& book) = 0;
    // "Library Files" in the support folder, made when missing; empty when it cannot be had.
    virtual QString LibraryFolder() const = 0;
    // The application's help at the page of the help key; its start page for an unknown key.
    virtual void ShowHelpFor(const QString& key) = 0;
};
