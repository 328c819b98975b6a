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
    // A glossary held by a set goes into that set with the library file below, which is the
    // book's set unless the writer saved the glossary under another name since.
    const bool held = pLibrary->HoldsBookSet(LibrarySets::kGlossary);
    const bool written = GlossaryStore::StoreAndWriteSet(*pLibrary, entry, oldKey,
        book && !held ? LibraryFolder() : QString(), book && !held ? book->GlossarySet : QString());
    // The library file takes the entry at once, not only at a quit that a kill may never reach.
    const auto tell = [this](const QString& message) { pPrompts.myAlert(message, false); };
    for (const LibraryStore::WriteProblem& problem :
        pLibrary->WriteLibraryFile(LibraryFolder(), LibraryStore::kGlossaryFile, tell))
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
