#pragma once

// The safety rules for files: every write is atomic, and a name taken from data becomes at most
// one path component inside the folder it was meant for.

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace SafeFiles {

// Whether a write waits until the bytes are on the disk. Files a build makes again from the book
// need not: the rename still shows the whole old file or the whole new one to every reader, and
// one sync per page was most of a build's time. Nor need new files that nothing names until
// their writer has called SyncFileSystem once for all of them (an import's pages).
enum class Sync { ToDisk, Deferred };

// Writes the bytes to the file through a temporary file and a rename. On failure the old file is
// left as it was and the result is false.
bool AtomicWrite(const QString& path, const QByteArray& bytes, Sync sync = Sync::ToDisk);

// The system's reason for the last write of this thread that failed ("No space left on device"),
// for the message that names the file: set by every write here that answers false.
QString LastWriteError();

// The rest of the source's bytes written to the file as AtomicWrite writes them, read in pieces;
// false, with the old file left as it was, when a read or a write fails.
bool AtomicCopy(QIODevice& source, const QString& path, Sync sync);

// Puts everything written so far to the file system that holds path (a file or a folder) on the
// disk: one sync for many deferred writes. False when that fails.
bool SyncFileSystem(const QString& path);

// The path with every link in it replaced by its final target and "." and ".." taken away, also
// where the target or the folders below some point do not exist yet: the place a write to the
// path would reach. Empty when the links go round in a loop.
QString ResolvedPath(const QString& path);

// AtomicWrite to a path ResolvedPath gave, synced to the disk. The rename that ends the write
// replaces whatever took the path meanwhile, a link included, and never writes through it.
bool AtomicWriteResolved(const QString& resolvedPath, const QByteArray& bytes);

// The path of the child called name inside folder, or the empty text when name is not one plain
// path component (empty, ".", "..", a separator or NUL) or the result would lie outside folder.
QString SafeChildPath(const QString& folder, const QString& name);

// AtomicWrite to SafeChildPath(folder, name), refused (false) where that is empty. The safety
// check's look at the child also tells whether a folder is in the way, which is not asked again.
bool AtomicWriteChild(const QString& folder, const QString& name, const QByteArray& bytes, Sync sync = Sync::ToDisk);

// AtomicWriteChild (deferred) in two halves, for a writer that writes files on many threads and
// puts them in place in an order of its own. WriteTemporaryChild writes the bytes into a new
// temporary file beside the child (IsWriteTemporaryName) and gives its path; empty when it
// could not, or where AtomicWriteChild would refuse. CommitTemporary renames it over the child,
// checking the child again; when that fails the temporary file is removed and the result is
// false. DiscardTemporary removes one that is not wanted.
QString WriteTemporaryChild(const QString& folder, const QString& name, const QByteArray& bytes);
bool CommitTemporary(const QString& temporary, const QString& folder, const QString& name);
void DiscardTemporary(const QString& temporary);

// Writes the bytes as a new child of folder called name, for a writer that writes files on many
// threads into a folder it made: a file without a name is written whole and then linked in under
// its name, so the folder's lock in the kernel is taken once and nobody sees the file cut. Gives
// the child's path; empty, with nothing left behind, where anything already has the name (a
// link included, which is never followed), where AtomicWriteChild would refuse the name, or
// where the file system cannot write a file without a name: the caller then writes it with
// AtomicWriteChild.
QString WriteNewChild(const QString& folder, const QString& name, const QByteArray& bytes);

// Whether a file name is that of a temporary file a deferred AtomicWrite makes beside its
// target: ".quillory-tmp-<name>.", then seven characters of 0-9 and a-z.
bool IsWriteTemporaryName(const QString& fileName);

// Removes from the folder the temporary files a write stopped before its rename left there
// (IsWriteTemporaryName): regular files only, never a link, and only those written before this
// process began or untouched for a while, which no write under way leaves. Returns how many
// were removed.
int RemoveStaleWriteTemporaries(const QString& folder);

// Removes from the folder the temporary files an interrupted write left (IsWriteTemporaryName):
// regular files only, never a link or a folder, and nothing when the folder itself is a link.
// Returns how many were removed.
int RemoveWriteTemporaries(const QString& folder);

} // namespace SafeFiles
