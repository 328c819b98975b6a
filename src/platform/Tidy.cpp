#include "platform/Tidy.h"

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <QHash>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <iconv.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace Tidy {

namespace {

// libtidy keeps one tag table for the whole library and rewrites it at the start of every
// parse: the HTML5 parsers and content models first, then, once it has read a doctype that is
// not HTML5 (ours is HTML 4.01), the HTML4 ones. Parsing, repairing and writing all read that
// table, so two threads must never tidy through one copy of the library at once.
//
// libtidy is therefore loaded at run time, never linked: the first thread that tidies gets the
// library as the loader finds it, and each further thread a private copy of the same file,
// loaded again from a sealed memory file. Loaded without RTLD_GLOBAL, a copy's calls into its
// own functions bind to itself, since no copy's names are in the process's global scope.
#define QUILLORY_TIDY_FUNCTIONS(X)                                                                                     \
    X(tidyBufAttach)                                                                                                   \
    X(tidyBufDetach)                                                                                                   \
    X(tidyBufFree)                                                                                                     \
    X(tidyBufInit)                                                                                                     \
    X(tidyCleanAndRepair)                                                                                              \
    X(tidyCreate)                                                                                                      \
    X(tidyErrorCount)                                                                                                  \
    X(tidyGetBody)                                                                                                     \
    X(tidyGetChild)                                                                                                    \
    X(tidyGetNext)                                                                                                     \
    X(tidyGetOptionByName)                                                                                             \
    X(tidyNodeGetType)                                                                                                 \
    X(tidyNodeGetValue)                                                                                                \
    X(tidyOptGetBool)                                                                                                  \
    X(tidyOptGetId)                                                                                                    \
    X(tidyOptGetInt)                                                                                                   \
    X(tidyOptGetType)                                                                                                  \
    X(tidyOptGetValue)                                                                                                 \
    X(tidyOptParseValue)                                                                                               \
    X(tidyOptSetBool)                                                                                                  \
    X(tidyOptSetInt)                                                                                                   \
    X(tidyOptSetValue)                                                                                                 \
    X(tidyParseBuffer)                                                                                                 \
    X(tidyRelease)                                                                                                     \
    X(tidySaveBuffer)                                                                                                  \
    X(tidySetErrorBuffer)                                                                                              \
    X(tidySetInCharEncoding)                                                                                           \
    X(tidySetLanguage)                                                                                                 \
    X(tidySetOutCharEncoding)                                                                                          \
    X(tidyWarningCount)

struct Library {
#define QUILLORY_TIDY_POINTER(name) decltype(&::name) name = nullptr;
    QUILLORY_TIDY_FUNCTIONS(QUILLORY_TIDY_POINTER)
#undef QUILLORY_TIDY_POINTER

    // Held by a document from its parse until it is written. Contended only when threads share
    // this copy (no private copy could be made); recursive, since documents of one thread may
    // overlap as they always could.
    std::recursive_mutex tagTable;
    int users = 0;
    // The documents made with this copy that still live, on any thread.
    std::atomic_int documents { 0 };
    // The loader's handle and the memory file of a private copy (none for the first library).
    void* loaded = nullptr;
    int memoryFile = -1;

    bool Bind(void* handle)
    {
#define QUILLORY_TIDY_BIND(name)                                                                                       \
    name = reinterpret_cast<decltype(name)>(dlsym(handle, #name));                                                     \
    if (name == nullptr)                                                                                               \
        return false;
        QUILLORY_TIDY_FUNCTIONS(QUILLORY_TIDY_BIND)
#undef QUILLORY_TIDY_BIND
        return true;
    }
};

#undef QUILLORY_TIDY_FUNCTIONS

// True when, by its owner and mode, no other user can change the file or folder.
bool OwnedSafely(const struct stat& info)
{
    return (info.st_uid == 0 || info.st_uid == geteuid()) && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The library file, open for reading, when it and every folder above it can be changed only by
// root or by us: its bytes are run as code.
int OpenTrustedFile(const char* loadedName)
{
    char real[PATH_MAX];
    if (loadedName == nullptr || realpath(loadedName, real) == nullptr)
        return -1;
    for (std::string folder(real); folder.size() > 1;) {
        folder.resize(qMax<size_t>(1, folder.rfind('/')));
        struct stat info { };
        if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || !OwnedSafely(info))
            return -1;
    }
    const int fd = open(real, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat info { };
    if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !OwnedSafely(info))) {
        close(fd);
        return -1;
    }
    return fd;
}

// A sealed memory file holding the bytes of the file open at source, copied by the kernel from
// its start whatever the source's own offset (so threads may copy from one source at once); -1
// on failure.
int SealedCopy(int source)
{
    const int copy = memfd_create("libtidy", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (copy < 0)
        return -1;
    off_t offset = 0;
    for (;;) {
        const ssize_t sent = sendfile(copy, source, &offset, size_t(1) << 20);
        if (sent == 0)
            break;
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0) {
            close(copy);
            return -1;
        }
    }
    if (fcntl(copy, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        close(copy);
        return -1;
    }
    return copy;
}

// The loaded copies of libtidy, handed to threads one each. A copy is unloaded only when asked,
// and only once no thread holds it and no document made with it lives: a document may outlive
// the thread that made it.
//
// The library file is checked and read once, into a sealed memory file that is never loaded; each
// copy is a sealed memory file copied from that one and loaded from it. Copies are made outside
// the lock: only the list of copies is guarded by it. Filling memory files runs side by side on
// several threads; loading does not (the loader serialises it under its own lock).
class Libraries {
public:
    static Libraries& Instance()
    {
        static Libraries* instance = new Libraries;
        sMade.store(instance, std::memory_order_release);
        return *instance;
    }

    // The instance once made, without making it; null before.
    static Libraries* Made() { return sMade.load(std::memory_order_acquire); }

    // Loading a library holds the loader's lock, which every new thread of the process takes as
    // it starts: while paused, no copy begins to load.
    void PauseLoading()
    {
        std::lock_guard lock(pMutex);
        ++pLoadingPaused;
    }

    void ResumeLoading()
    {
        std::lock_guard lock(pMutex);
        if (--pLoadingPaused == 0)
            pResumed.notify_all();
    }

    Library& Take()
    {
        {
            std::lock_guard lock(pMutex);
            if (Library* free = FreeCopy()) {
                ++free->users;
                return *free;
            }
            if (!ReserveCopies(1)) {
                ++pLoaded.front()->users;
                return *pLoaded.front();
            }
        }
        std::unique_ptr<Library> made = MakeCopy();
        std::lock_guard lock(pMutex);
        Library* chosen = Keep(std::move(made));
        if (chosen == nullptr)
            chosen = pLoaded.front().get();
        ++chosen->users;
        return *chosen;
    }

    void Give(Library& library)
    {
        std::lock_guard lock(pMutex);
        --library.users;
    }

    // Makes copies until wanted ones are free. Another call's copies under way count as free: such
    // a call waits for them instead of making more.
    void Prepare(size_t wanted)
    {
        std::unique_lock lock(pMutex);
        const size_t free = FreeOrUnderWay();
        size_t count = 0;
        for (; free + count < wanted && ReserveCopies(1); ++count)
            ++pPrepared;
        if (count > 0) {
            lock.unlock();
            std::vector<std::unique_ptr<Library>> made = MakeCopies(count);
            lock.lock();
            pPrepared -= count;
            // Those missing could not be made.
            made.resize(count);
            for (std::unique_ptr<Library>& library : made)
                Keep(std::move(library));
            pPreparedAll.notify_all();
        }
        pPreparedAll.wait(lock, [this] { return pPrepared == 0; });
    }

    // Unloads the private copies that no thread holds and no document uses; the threads that
    // tidy next make copies again. Each unload waits while loading is paused, as a load does,
    // since it holds the loader's lock too. Any thread, without the lock.
    void UnloadFree()
    {
        std::vector<std::unique_ptr<Library>> unused;
        {
            std::lock_guard lock(pMutex);
            const auto kept = std::stable_partition(pLoaded.begin(), pLoaded.end(), [](const auto& library) {
                return library->memoryFile < 0 || library->users > 0 || library->documents.load() > 0;
            });
            std::move(kept, pLoaded.end(), std::back_inserter(unused));
            pLoaded.erase(kept, pLoaded.end());
        }
        for (const std::unique_ptr<Library>& library : unused) {
            {
                std::unique_lock paused(pMutex);
                pResumed.wait(paused, [this] { return pLoadingPaused == 0; });
            }
            const std::string name = "/proc/self/fd/" + std::to_string(library->memoryFile);
            dlclose(library->loaded);
            // A copy the loader kept keeps its file, so that no later copy gets its name.
            if (void* still = dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD)) {
                dlclose(still);
                continue;
            }
            close(library->memoryFile);
        }
    }

    // True when Prepare would make none of the copies wanted: they are free or under way, or no
    // more can be made.
    bool Prepared(size_t wanted)
    {
        std::lock_guard lock(pMutex);
        return pCopiesFailed || FreeOrUnderWay() >= wanted || pLoaded.size() + pPending >= kMaxCopies;
    }

private:
    // Enough for a worker per core and the threads around them; more threads share the copies.
    static constexpr size_t kMaxCopies = 64;
    // Filling a memory file takes about as long as loading it; fills run side by side and loads
    // do not, so a few threads fill ahead of the one loading.
    static constexpr size_t kFillThreads = 3;

    Libraries()
    {
        void* handle = dlopen(QUILLORY_TIDY_SONAME, RTLD_NOW | RTLD_LOCAL);
        auto library = std::make_unique<Library>();
        if (handle == nullptr || !library->Bind(handle)) {
            const char* why = dlerror();
            qFatal("libtidy (%s) cannot be loaded: %s", QUILLORY_TIDY_SONAME, why != nullptr ? why : "");
        }
        // Until a language is chosen, every new document sets the process's locale from the
        // environment and looks its language up again: writes to state the whole process
        // shares. Chosen once, as the first document would have chosen it, no document writes
        // it again; each copy is given the same language before its first document.
        const char* locale = setlocale(LC_ALL, "");
        if (locale != nullptr && library->tidySetLanguage(locale))
            pLanguage = locale;
        else
            library->tidySetLanguage(pLanguage.c_str());
        pLoaded.push_back(std::move(library));

        // A libtidy that something else linked into the global scope would take the copies'
        // calls into their own functions: then every thread shares the one copy.
        struct link_map* map = nullptr;
        pCopiesFailed = dlsym(RTLD_DEFAULT, "tidyCreate") != nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0
            || map == nullptr;
        if (!pCopiesFailed)
            pFile = map->l_name;
    }

    // Copies nobody tidies with, and those Prepare is making; the caller holds the lock.
    size_t FreeOrUnderWay() const
    {
        size_t free = pPrepared;
        for (const auto& library : pLoaded)
            free += library->users == 0 ? 1 : 0;
        return free;
    }

    // A copy nobody tidies with; the caller holds the lock.
    Library* FreeCopy() const
    {
        for (const auto& library : pLoaded) {
            if (library->users == 0)
                return library.get();
        }
        return nullptr;
    }

    // Counts count more copies as under way, when they may be made; the caller holds the lock.
    bool ReserveCopies(size_t count)
    {
        if (pCopiesFailed || pLoaded.size() + pPending + count > kMaxCopies)
            return false;
        pPending += count;
        return true;
    }

    // Puts a copy made under way into the list, or gives up making copies when it could not be
    // made; the caller holds the lock.
    Library* Keep(std::unique_ptr<Library> made)
    {
        --pPending;
        if (!made) {
            pCopiesFailed = true;
            return nullptr;
        }
        pLoaded.push_back(std::move(made));
        return pLoaded.back().get();
    }

    // The library's bytes, checked and read once, for every copy; -1 when they cannot be.
    int Source()
    {
        std::call_once(pSourceRead, [this] {
            const int file = OpenTrustedFile(pFile.c_str());
            if (file < 0)
                return;
            pSource = SealedCopy(file);
            close(file);
        });
        return pSource;
    }

    // A sealed memory file holding the library's bytes, for one copy; -1 when none can be made.
    // Any thread, without the lock, side by side with other fills.
    int FillCopy()
    {
        const int source = Source();
        return source >= 0 ? SealedCopy(source) : -1;
    }

    // The copy in the memory file, loaded and given the language; null when it cannot be. The
    // loader's own lock serialises loading, so there is no gain in loading on several threads.
    std::unique_ptr<Library> LoadCopy(int copy)
    {
        if (copy < 0)
            return nullptr;
        // The copy's file stays open for good: its /proc name must stay unique among the loaded
        // libraries, or the loader would hand back the copy loaded under that name before.
        void* handle = dlopen(("/proc/self/fd/" + std::to_string(copy)).c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            close(copy);
            return nullptr;
        }
        auto library = std::make_unique<Library>();
        if (!library->Bind(handle) || !library->tidySetLanguage(pLanguage.c_str()))
            return nullptr;
        library->loaded = handle;
        library->memoryFile = copy;
        return library;
    }

    // A private copy of the library; null when none can be made. Any thread, without the lock.
    std::unique_ptr<Library> MakeCopy() { return LoadCopy(FillCopy()); }

    // Count copies, as many as could be made (none more after the first that could not be). The
    // memory files are filled on a few threads while this one loads each as soon as it is filled,
    // in turn, and fills one itself whenever none is ready. Any thread, without the lock.
    std::vector<std::unique_ptr<Library>> MakeCopies(size_t count)
    {
        std::vector<std::unique_ptr<Library>> made;
        if (Source() < 0)
            return made;
        std::mutex mutex;
        std::condition_variable filledOne;
        std::vector<int> files(count, -1);
        std::vector<bool> filled(count, false);
        size_t next = 0;
        bool failed = false;
        // Fills the next file still to be filled; false when none is left. Called with the lock held.
        const auto fillNext = [&](std::unique_lock<std::mutex>& lock) {
            if (failed || next == count)
                return false;
            const size_t index = next++;
            lock.unlock();
            const int file = FillCopy();
            lock.lock();
            files[index] = file;
            filled[index] = true;
            failed = failed || file < 0;
            filledOne.notify_all();
            return true;
        };
        std::vector<std::thread> fillers;
        fillers.reserve(std::min(count, kFillThreads));
        for (size_t t = 0; t < std::min(count, kFillThreads); ++t) {
            // A thread the system refuses leaves its files to the others.
            try {
                fillers.emplace_back([&] {
                    std::unique_lock lock(mutex);
                    for (bool more = true; more;)
                        more = fillNext(lock);
                });
            } catch (const std::system_error&) {
                break;
            }
        }
        {
            std::unique_lock lock(mutex);
            for (size_t index = 0; index < count; ++index) {
                while (!filled[index] && (!failed || index < next)) {
                    if (!fillNext(lock))
                        filledOne.wait(lock);
                }
                if (!filled[index] || files[index] < 0)
                    break;
                const int file = files[index];
                // Loaded or closed by LoadCopy.
                files[index] = -1;
                lock.unlock();
                {
                    std::unique_lock paused(pMutex);
                    pResumed.wait(paused, [this] { return pLoadingPaused == 0; });
                }
                std::unique_ptr<Library> library = LoadCopy(file);
                lock.lock();
                if (!library) {
                    failed = true;
                    break;
                }
                made.push_back(std::move(library));
            }
        }
        for (std::thread& filler : fillers)
            filler.join();
        // Files filled after a failure are never loaded.
        for (const int file : files) {
            if (file >= 0)
                close(file);
        }
        return made;
    }

    std::mutex pMutex;
    std::vector<std::unique_ptr<Library>> pLoaded;
    // Copies being made, outside the lock, that will join the list; pPrepared of them by Prepare,
    // for nobody yet.
    size_t pPending = 0;
    size_t pPrepared = 0;
    std::condition_variable pPreparedAll;
    size_t pLoadingPaused = 0;
    std::condition_variable pResumed;
    bool pCopiesFailed = false;
    // Set once, before any copy is made.
    std::string pFile;
    std::string pLanguage = "en";
    std::once_flag pSourceRead;
    int pSource = -1;

    static std::atomic<Libraries*> sMade;
};

std::atomic<Libraries*> Libraries::sMade { nullptr };

// The copy of libtidy this thread tidies with, given back when the thread ends.
class ThreadLibrary {
public:
    ~ThreadLibrary()
    {
        if (pLibrary != nullptr)
            Libraries::Instance().Give(*pLibrary);
    }

    Library& Get()
    {
        if (pLibrary == nullptr)
            pLibrary = &Libraries::Instance().Take();
        return *pLibrary;
    }

private:
    Library* pLibrary = nullptr;
};

thread_local ThreadLibrary threadLibrary;

} // namespace

void PrepareCopies(int threads)
{
    if (threads > 0)
        Libraries::Instance().Prepare(size_t(threads));
}

CopyLoadingPause::CopyLoadingPause()
    : pPaused(Libraries::Made() != nullptr)
{
    if (pPaused)
        Libraries::Made()->PauseLoading();
}

CopyLoadingPause::~CopyLoadingPause()
{
    if (pPaused)
        Libraries::Made()->ResumeLoading();
}

void UnloadFreeCopies()
{
    if (Libraries* made = Libraries::Made())
        made->UnloadFree();
}

bool CopiesPrepared(int threads) { return threads <= 0 || Libraries::Instance().Prepared(size_t(threads)); }

struct Document::Impl {
    Library& tidy = threadLibrary.Get();
    TidyDoc doc = nullptr;
    TidyBuffer errors;
    // Held by every call that reads the table, from the parse until the document is written.
    std::unique_lock<std::recursive_mutex> tagTable;

    void LockTagTable()
    {
        if (!tagTable.owns_lock())
            tagTable = std::unique_lock(tidy.tagTable);
    }
};

Document::Document()
    : d(new Impl)
{
    ++d->tidy.documents;
    d->doc = d->tidy.tidyCreate();
    d->tidy.tidyBufInit(&d->errors);
    d->tidy.tidySetErrorBuffer(d->doc, &d->errors);
    d->tidy.tidySetInCharEncoding(d->doc, "utf8");
    d->tidy.tidySetOutCharEncoding(d->doc, "utf8");
}

Document::~Document()
{
    // Releasing frees the nodes and the document's own tag hash, never the library's table.
    if (d->tagTable.owns_lock())
        d->tagTable.unlock();
    d->tidy.tidyRelease(d->doc);
    d->tidy.tidyBufFree(&d->errors);
    --d->tidy.documents;
    delete d;
}

void Document::Note(int result)
{
    if (result < 0 || (pStatus >= 0 && result > pStatus))
        pStatus = result;
}

bool Document::SetOption(const QString& name, const QString& value)
{
    const QByteArray optionName = name.toUtf8();
    if (d->tidy.tidyGetOptionByName(d->doc, optionName.constData()) == nullptr)
        return false;
    return d->tidy.tidyOptParseValue(d->doc, optionName.constData(), value.toUtf8().constData()) == yes;
}

bool Document::SetBool(TidyOptionId id, bool value)
{
    return d->tidy.tidyOptSetBool(d->doc, id, value ? yes : no) == yes;
}

bool Document::SetInt(TidyOptionId id, qulonglong value) { return d->tidy.tidyOptSetInt(d->doc, id, value) == yes; }

bool Document::SetValue(TidyOptionId id, const QString& value)
{
    return d->tidy.tidyOptSetValue(d->doc, id, value.toUtf8().constData()) == yes;
}

QString Document::OptionValue(const QString& name) const
{
    const QByteArray optionName = name.toUtf8();
    TidyOption option = d->tidy.tidyGetOptionByName(d->doc, optionName.constData());
    if (option == nullptr)
        return {};
    const TidyOptionId id = d->tidy.tidyOptGetId(option);
    if (d->tidy.tidyOptGetType(option) == TidyBoolean)
        return d->tidy.tidyOptGetBool(d->doc, id) ? QStringLiteral("yes") : QStringLiteral("no");
    if (d->tidy.tidyOptGetType(option) == TidyInteger && d->tidy.tidyOptGetValue(d->doc, id) == nullptr)
        return QString::number(d->tidy.tidyOptGetInt(d->doc, id));
    return QString::fromUtf8(d->tidy.tidyOptGetValue(d->doc, id));
}

bool Document::SetOutputEncoding(const QString& tidyName)
{
    return d->tidy.tidySetOutCharEncoding(d->doc, tidyName.toUtf8().constData()) == 0;
}

int Document::ParseString(const QString& html)
{
    // A buffer rather than a C string, so that the whole text is read even past a NUL.
    QByteArray bytes = html.toUtf8();
    TidyBuffer input;
    d->tidy.tidyBufInit(&input);
    d->tidy.tidyBufAttach(&input, reinterpret_cast<byte*>(bytes.data()), uint(bytes.size()));
    d->LockTagTable();
    const int result = d->tidy.tidyParseBuffer(d->doc, &input);
    d->tidy.tidyBufDetach(&input);
    Note(result);
    return result;
}

int Document::CleanAndRepair()
{
    d->LockTagTable();
    const int result = d->tidy.tidyCleanAndRepair(d->doc);
    Note(result);
    return result;
}

QByteArray Document::Save(int* result)
{
    TidyBuffer output;
    d->tidy.tidyBufInit(&output);
    d->LockTagTable();
    const int status = d->tidy.tidySaveBuffer(d->doc, &output);
    if (d->tagTable.owns_lock())
        d->tagTable.unlock();
    Note(status);
    if (result != nullptr)
        *result = status;
    QByteArray bytes;
    if (output.bp != nullptr)
        bytes = QByteArray(reinterpret_cast<const char*>(output.bp), qsizetype(output.size));
    d->tidy.tidyBufFree(&output);
    return bytes;
}

QString Document::Messages() const
{
    if (d->errors.bp == nullptr)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(d->errors.bp), qsizetype(d->errors.size));
}

namespace {

void CollectTexts(const Library& tidy, TidyDoc doc, TidyNode node, QStringList& texts)
{
    // Siblings by iteration, children by recursion: a long page stays shallow.
    for (; node != nullptr; node = tidy.tidyGetNext(node)) {
        if (tidy.tidyNodeGetType(node) == TidyNode_Text) {
            TidyBuffer value;
            tidy.tidyBufInit(&value);
            if (tidy.tidyNodeGetValue(doc, node, &value) == yes && value.bp != nullptr)
                texts.append(QString::fromUtf8(reinterpret_cast<const char*>(value.bp), qsizetype(value.size)));
            else
                texts.append(QString());
            tidy.tidyBufFree(&value);
        }
        if (TidyNode child = tidy.tidyGetChild(node))
            CollectTexts(tidy, doc, child, texts);
    }
}

} // namespace

QStringList Document::BodyTexts() const
{
    QStringList texts;
    d->LockTagTable();
    TidyNode body = d->tidy.tidyGetBody(d->doc);
    if (body != nullptr)
        CollectTexts(d->tidy, d->doc, d->tidy.tidyGetChild(body), texts);
    return texts;
}

int Document::ErrorCount() const { return int(d->tidy.tidyErrorCount(d->doc)); }

int Document::WarningCount() const { return int(d->tidy.tidyWarningCount(d->doc)); }

namespace {

struct EncodingInfo {
    const char* charset; // what the meta and the XML declaration name
    const char* iconvName;
    bool needsDeclaration;
    bool byteOrderMark;
};

const QHash<QString, EncodingInfo>& Encodings()
{
    static const QHash<QString, EncodingInfo> table {
        { QStringLiteral("utf8"), { "utf-8", "UTF-8", false, false } },
        { QStringLiteral("ascii"), { "us-ascii", "ASCII", false, false } },
        { QStringLiteral("latin1"), { "iso-8859-1", "ISO-8859-1", true, false } },
        { QStringLiteral("latin0"), { "iso-8859-15", "ISO-8859-15", true, false } },
        { QStringLiteral("win1252"), { "windows-1252", "CP1252", true, false } },
        { QStringLiteral("mac"), { "macintosh", "MACINTOSH", true, false } },
        { QStringLiteral("utf16"), { "utf-16", "UTF-16BE", false, true } },
        { QStringLiteral("utf16be"), { "utf-16be", "UTF-16BE", true, false } },
        { QStringLiteral("utf16le"), { "utf-16le", "UTF-16LE", true, false } },
        { QStringLiteral("iso2022"), { "iso-2022-jp", "ISO-2022-JP", true, false } },
        { QStringLiteral("shiftjis"), { "shift_jis", "SHIFT_JIS", true, false } },
        { QStringLiteral("big5"), { "big5", "BIG5", true, false } },
    };
    return table;
}

const EncodingInfo& InfoFor(const QString& tidyName)
{
    const QString name = NormalEncodingName(tidyName);
    const auto& table = Encodings();
    const auto at = table.constFind(name.isEmpty() ? QStringLiteral("utf8") : name);
    return at.value();
}

// The code point of the UTF-8 sequence at bytes, and its length.
char32_t DecodeOne(const char* bytes, size_t available, size_t* length)
{
    const auto lead = static_cast<unsigned char>(bytes[0]);
    size_t count = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (count > available)
        count = available;
    char32_t code = count == 1 ? lead : count == 2 ? (lead & 0x1Fu) : count == 3 ? (lead & 0x0Fu) : (lead & 0x07u);
    for (size_t i = 1; i < count; ++i)
        code = (code << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
    *length = count;
    return code;
}

} // namespace

QString NormalEncodingName(const QString& tidyName)
{
    const QString name = tidyName.trimmed().toLower();
    if (name.isEmpty())
        return QStringLiteral("utf8");
    return Encodings().contains(name) ? name : QString();
}

QString CharsetName(const QString& tidyName) { return QString::fromLatin1(InfoFor(tidyName).charset); }

bool NeedsXMLDeclaration(const QString& tidyName) { return InfoFor(tidyName).needsDeclaration; }

QByteArray EncodeText(const QString& text, const QString& tidyName)
{
    const EncodingInfo& info = InfoFor(tidyName);
    QByteArray input = text.toUtf8();
    if (qstrcmp(info.iconvName, "UTF-8") == 0)
        return input;

    QByteArray result;
    if (info.byteOrderMark)
        result.append("\xFE\xFF", 2);
    iconv_t cd = iconv_open(info.iconvName, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return input;

    char* in = input.data();
    size_t inLeft = size_t(input.size());
    QByteArray chunk(4096, Qt::Uninitialized);
    const auto flush = [&](char* out) { result.append(chunk.constData(), out - chunk.data()); };
    while (inLeft > 0) {
        char* out = chunk.data();
        size_t outLeft = size_t(chunk.size());
        const size_t converted = iconv(cd, &in, &inLeft, &out, &outLeft);
        flush(out);
        if (converted != size_t(-1) || errno == E2BIG)
            continue;
        // A character the encoding cannot hold (or a broken sequence): back to the initial
        // shift state, so that the reference reads as plain ASCII, then skip the character.
        out = chunk.data();
        outLeft = size_t(chunk.size());
        iconv(cd, nullptr, nullptr, &out, &outLeft);
        flush(out);
        size_t length = 1;
        const char32_t code = DecodeOne(in, inLeft, &length);
        // Only the byte encodings refuse characters, and all of them read ASCII as ASCII.
        result.append("&#" + QByteArray::number(quint32(code)) + ';');
        in += length;
        inLeft -= length;
    }
    char* out = chunk.data();
    size_t outLeft = size_t(chunk.size());
    iconv(cd, nullptr, nullptr, &out, &outLeft);
    flush(out);
    iconv_close(cd);
    return result;
}

} // namespace Tidy
