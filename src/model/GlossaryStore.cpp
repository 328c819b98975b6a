#include "model/GlossaryStore.h"

#include "foundation/TextHelpers.h"
#include "model/GlossaryEntry.h"
#include "model/LibrarySets.h"
#include "model/LibraryStore.h"

#include <QFileInfo>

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
    // The glossary shown may be another set than the book's (one loaded or saved since): the
    // set's own entries stay, so that writing it never loses what it held. A set that cannot be
    // read is not written over.
    LibraryStore set;
    if (QFileInfo::exists(file) && !LibrarySets::ReadSetFile(set, LibrarySets::kGlossary, file))
        return false;
    if (!oldKey.isEmpty() && !Text::Equals(oldKey, entry->KeyName()))
        set.GlossaryDict.Remove(oldKey);
    for (const QString& key : library.GlossaryDict.Keys()) {
        set.GlossaryDict.Remove(key);
        set.GlossaryDict.SetValue(key, library.GlossaryDict.Value(key));
    }
    return LibrarySets::WriteSetFile(set, LibrarySets::kGlossary, set.GlossaryDict.Keys(), file);
}

} // namespace GlossaryStore
