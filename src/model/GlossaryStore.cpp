#include "model/GlossaryStore.h"

#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"

namespace GlossaryStore {

void StoreEntry(LibraryStore& library, const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey)
{
    if (!entry)
        return;
    if (!oldKey.isEmpty())
        library.GlossaryDict.Remove(oldKey);
    // A key differing only in case from a stored one takes its place with the new spelling.
    library.GlossaryDict.Remove(entry->KeyName());
    library.GlossaryDict.SetValue(entry->KeyName(), entry);
}

QString BookSetFile(const QString& libraryFolder, const QString& setName)
{
    if (setName.isEmpty())
        return QString();
    return LibrarySets::SetFilePath(LibrarySets::GetSetFolder(libraryFolder, LibrarySets::kGlossary), setName);
}

bool StoreAndWriteSet(LibraryStore& library, const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey,
    const QString& libraryFolder, const QString& setName)
{
    StoreEntry(library, entry, oldKey);
    const QString file = BookSetFile(libraryFolder, setName);
    if (file.isEmpty())
        return true;
    return LibrarySets::WriteSetFile(library, LibrarySets::kGlossary, library.GlossaryDict.Keys(), file);
}

} // namespace GlossaryStore
