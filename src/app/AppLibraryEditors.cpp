// The application's side of the library item editors: the hosts they are made with, and the
// glossary that an accepted glossary entry goes into.

#include "app/App.h"
#include "model/BookSettings.h"
#include "model/GlossaryEntry.h"
#include "model/GlossaryStore.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/LibraryPaletteWin.h"
#include "windows/project/winMain.h"

LibraryEditorHosts App::LibraryEditors() { return { { pPrompts, this, this, this, this }, *this, this }; }

bool App::StoreGlossaryEntry(const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey)
{
    const std::shared_ptr<BookSettings> book = CurrentBook();
    const bool written = GlossaryStore::StoreAndWriteSet(
        *pLibrary, entry, oldKey, book ? LibraryFolder() : QString(), book ? book->GlossarySet : QString());
    // The library file takes the entry at once, not only at a quit that a kill may never reach.
    for (const LibraryStore::WriteProblem& problem :
        pLibrary->WriteLibraryFile(LibraryFolder(), LibraryStore::kGlossaryFile))
        pPrompts.myAlert(problem.message, false);
    if (ToolsPalette != nullptr)
        ToolsPalette->UpdateList(LibrarySets::kGlossary);
    return written;
}

std::shared_ptr<GlossaryEntry> App::EditGlossaryEntry(const std::shared_ptr<GlossaryEntry>& entry)
{
    GlossaryEditDlg dialog(LibraryEditors(), activeWindow());
    return std::dynamic_pointer_cast<GlossaryEntry>(dialog.init(entry));
}
