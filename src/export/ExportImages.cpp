#include "export/ExportImages.h"

#include "export/ExportFolders.h"
#include "export/ParallelFor.h"
#include "foundation/BusyScope.h"
#include "foundation/TextHelpers.h"
#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "model/BookFolders.h"
#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"
#include "model/PageFiles.h"
#include "model/PageStore.h"
#include "platform/FilesAndFolders.h"
#include "platform/HtmlEntities.h"
#include "platform/RegularFiles.h"
#include "platform/SafeFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// The child folder made when missing; empty when it cannot be had.
QString AssuredChildFolder(const QString& parent, const QString& name)
{
    const QString child = SafeFiles::SafeChildPath(parent, name);
    if (child.isEmpty())
        return {};
    if (!QFileInfo(child).isDir())
        QDir().mkpath(child);
    return QFileInfo(child).isDir() ? child : QString();
}

// Copies are short: more threads than this take longer to start than they save.
constexpr int kMaxCopyThreads = 4;

// An image no larger than this is copied whole, as a file without a name linked in under its
// own: the file is made outside the folder's lock in the kernel, which copies on several threads
// would otherwise take by turns for every file twice (its temporary file and its rename). Larger
// ones are copied a piece of this size at a time, so that the copies side by side never hold
// more than one such piece each.
constexpr qint64 kWholeCopyBytes = RegularFiles::kMB;

// Copies source into folder under name (the path target), replacing what has the name; gives
// the system's reason when it cannot.
std::optional<QString> CopyImage(
    const QString& source, const QString& folder, const QString& name, const QString& target)
{
    QByteArray bytes;
    switch (RegularFiles::Read(source, bytes, kWholeCopyBytes)) {
    case RegularFiles::ReadResult::Ok:
        if (!SafeFiles::WriteNewChild(folder, name, bytes).isEmpty()
            || SafeFiles::AtomicWriteChild(folder, name, bytes, SafeFiles::Sync::Deferred))
            return std::nullopt;
        return SafeFiles::LastWriteError();
    case RegularFiles::ReadResult::TooLarge: {
        QFile in;
        if (!RegularFiles::Open(in, source))
            return in.errorString();
        if (SafeFiles::AtomicCopy(in, target, SafeFiles::Sync::Deferred))
            return std::nullopt;
        return SafeFiles::LastWriteError();
    }
    case RegularFiles::ReadResult::Missing:
    case RegularFiles::ReadResult::NotRegular:
    case RegularFiles::ReadResult::ReadError:
        break;
    }
    return QStringLiteral("the file could not be read");
}

bool HoldsVisibleItem(const QString& folder)
{
    return !QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty();
}

} // namespace

namespace ExportImages {

QStringList FindImageNames(const QString& pageHTML)
{
    static const QString kTag = QStringLiteral("<img id=");
    static const QString kFolder = QStringLiteral("images/");
    QStringList names;
    const int length = int(pageHTML.size());
    int pos = Text::InStr(pageHTML, kTag);
    while (pos >= 1 && pos < length) {
        // ">" has no other case: a plain search answers as the case-blind one, for less.
        if (pageHTML.indexOf(u'>', pos - 1) < 0)
            break;
        int start = Text::InStr(pos, pageHTML, kFolder);
        // With no "images/" left, no tag from here on names a picture of the book: an id is no
        // file name.
        if (start == 0)
            break;
        start += int(kFolder.size());
        const int end = HTMLUtils::AttributeValueEnd(pageHTML, start);
        if (end == 0)
            break;
        const QString name = HtmlEntities::DecodingFromHTML(Text::Mid(pageHTML, start, end - start));
        if (!name.isEmpty())
            names.append(name);
        pos = Text::InStr(end, pageHTML, kTag);
        BusyScope::Yield();
    }
    return names;
}

void GetExportFileImages(const QString& pageHTML, ExportImageDict& images)
{
    AddImageNames(FindImageNames(pageHTML), images);
}

void AddImageNames(const QStringList& names, ExportImageDict& images)
{
    for (const QString& name : names) {
        // A page's address does not say which of a bundle's images folders it names: an image
        // listed for either is listed.
        ImageRef inLanguageFolder;
        inLanguageFolder.ImageName = name;
        inLanguageFolder.inLanguageImageFolder = true;
        if (images.HasKey(name) || images.HasKey(inLanguageFolder.BuildKey()))
            continue;
        ImageRef image;
        image.ImageName = name;
        images.SetValue(name, image);
    }
}

qint32 CopyExportImageFiles(const BookSettings& book, const QString& rootFolder, const ExportImageDict& images,
    QStringList& errorLog, int threads)
{
    if (rootFolder.isEmpty() || !QFileInfo(rootFolder).isDir())
        return images.Count();
    const bool bundle = ExportFolders::IsAppleBundleBuild(book);
    const QString sharedName = QStringLiteral("images");

    QList<ImageRef> ordered = images.Values();
    // Name order, so that a build's log reads the same whatever order the pages came in.
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const ImageRef& a, const ImageRef& b) { return Text::Compare(a.ImageName, b.ImageName) < 0; });

    // The folders are made here, each once and only when an image goes into it, so that the
    // copies need not make them.
    std::optional<QString> sharedFolder;
    std::optional<QString> languageFolder;
    const auto targetOf = [&](const ImageRef& image) -> const QString& {
        if (bundle && image.inLanguageImageFolder) {
            if (!languageFolder) {
                const QString language = AssuredChildFolder(rootFolder, book.baselanguage + QStringLiteral(".lproj"));
                languageFolder = language.isEmpty() ? QString() : AssuredChildFolder(language, sharedName);
            }
            return *languageFolder;
        }
        if (!sharedFolder)
            sharedFolder = AssuredChildFolder(rootFolder, sharedName);
        return *sharedFolder;
    };
    enum class Outcome { Movie, Twice, NoFolder, NotAName, Missing, NotCopied, Copied };
    std::vector<Outcome> outcomes(std::size_t(ordered.size()), Outcome::Movie);
    std::vector<QString> targets(std::size_t(ordered.size()));
    // For a copy that failed: what it was copied from and to, and the system's reason.
    std::vector<QString> failedCopies(std::size_t(ordered.size()));
    // An image listed for both images folders is one copy where the build has only one.
    QSet<QString> copies;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        if (ordered.at(i).isQTMovie)
            continue;
        targets[std::size_t(i)] = targetOf(ordered.at(i));
        const QString copy = targets[std::size_t(i)] + u'/' + ordered.at(i).ImageName;
        if (!targets[std::size_t(i)].isEmpty() && copies.contains(copy)) {
            outcomes[std::size_t(i)] = Outcome::Twice;
            continue;
        }
        copies.insert(copy);
        outcomes[std::size_t(i)] = targets[std::size_t(i)].isEmpty() ? Outcome::NoFolder : Outcome::Copied;
    }

    // Each image apart from the others; what is told of them is told below, in order.
    const auto copy = [&](qsizetype i) {
        Outcome& outcome = outcomes[std::size_t(i)];
        if (outcome != Outcome::Copied)
            return;
        const QString& name = ordered.at(i).ImageName;
        const QString source = SafeFiles::SafeChildPath(book.ImageFolder, name);
        const QString target = SafeFiles::SafeChildPath(targets[std::size_t(i)], name);
        if (source.isEmpty() || target.isEmpty())
            outcome = Outcome::NotAName;
        else if (!QFileInfo(source).isFile())
            outcome = Outcome::Missing;
        else if (const std::optional<QString> reason = CopyImage(source, targets[std::size_t(i)], name, target)) {
            outcome = Outcome::NotCopied;
            failedCopies[std::size_t(i)] = QStringLiteral(" from ") + source + QStringLiteral(" to ") + target
                + QStringLiteral(": ")
                + (reason->isEmpty() ? QStringLiteral("the file could not be written") : *reason);
        }
        BusyScope::Yield();
    };
    PageBuild::ParallelFor(
        qMin(threads, kMaxCopyThreads), ordered.size(), [&copy]() -> PageBuild::IndexWork { return copy; });

    qint32 failures = 0;
    for (qsizetype i = 0; i < ordered.size(); ++i) {
        const QString& name = ordered.at(i).ImageName;
        switch (outcomes[std::size_t(i)]) {
        case Outcome::Movie:
        case Outcome::Twice:
        case Outcome::Copied:
            break;
        case Outcome::NoFolder:
            ++failures;
            errorLog.append(QStringLiteral("Couldn't create the images folder for ") + name);
            break;
        case Outcome::NotAName:
            errorLog.append(QStringLiteral("Couldn't copy the image \"") + name
                + QStringLiteral("\": it is not a file name in the book's images folder."));
            break;
        case Outcome::Missing:
            errorLog.append(
                QStringLiteral("The image \"") + name + QStringLiteral("\" is missing from the book's images folder."));
            break;
        case Outcome::NotCopied:
            ++failures;
            errorLog.append(QStringLiteral("Couldn't copy the image \"") + name + u'"' + failedCopies[std::size_t(i)]);
            break;
        }
    }
    return failures;
}

QStringList MissingImages(const ModelContext& model, const FolderRef& page, const BookFolderState& folders,
    const ParsedPageFile& parsed, const QString& parsedRTF, const PageImageFiles& lookedUp)
{
    const auto doc = parsed.For(model, &page);
    if (!doc)
        return {};
    const QSet<qint32> used
        = PageStore::ImageTagIds(doc == parsed.doc ? parsedRTF : PageFiles::PageRTFFromDoc(doc.get()));
    if (used.isEmpty())
        return {};
    const std::optional<ImageDict> records = PageDocument::LoadImages(doc->first_child(), &used);
    QStringList missing;
    for (int i = 0; records && i < records->Count(); ++i) {
        const ImageRef& image = records->ValueAt(i);
        const QString tag = image.TextWinRef();
        if (const PageImageFiles::Lookup* lookup = lookedUp.Find(tag)) {
            if (lookup->file.isEmpty() || !lookup->info.isFile())
                missing.append(image.ImageName);
            continue;
        }
        const QString file = ImageRef::GetImageFile(tag, folders);
        if (file.isEmpty() || !QFileInfo(file).isFile())
            missing.append(image.ImageName);
    }
    return missing;
}

QString MissingImageLine(const QString& image, const QString& pageFile)
{
    if (ImageRef::InExtrasFolder(image)) {
        return QStringLiteral("The movie \"") + image + QStringLiteral("\" of page ") + pageFile
            + QStringLiteral(" is missing from the book's extras folder.");
    }
    return QStringLiteral("The image \"") + image + QStringLiteral("\" of page ") + pageFile
        + QStringLiteral(" is missing from the book's images folder.");
}

QString GetUpDownGIF(const QString& gifName)
{
    const QString resources = Globals::ResourcesFolder();
    if (resources.isEmpty() || !QFileInfo(resources).isDir())
        return {};
    const QString gif = SafeFiles::SafeChildPath(resources, gifName + QStringLiteral(".gif"));
    return !gif.isEmpty() && QFileInfo(gif).isFile() ? gif : QString();
}

qint32 CopyExtrasFolder(const QString& srcFolder, const QString& targetFolder)
{
    const QString extras = SafeFiles::SafeChildPath(srcFolder, QStringLiteral("extras"));
    if (extras.isEmpty() || !QFileInfo(extras).isDir() || !HoldsVisibleItem(extras))
        return 0;
    return ExportFolders::CopyFolder(extras, targetFolder, QString(), { {}, SafeFiles::Sync::Deferred });
}

QStringList ExtrasFiles(const QString& targetFolder)
{
    const QString extras = SafeFiles::SafeChildPath(targetFolder, QStringLiteral("extras"));
    if (extras.isEmpty() || !QFileInfo(extras).isDir())
        return {};
    QStringList files;
    QDirIterator it(extras, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QStringLiteral("extras/") + QDir(extras).relativeFilePath(it.next()));
    std::sort(files.begin(), files.end(), [](const QString& a, const QString& b) { return Text::Compare(a, b) < 0; });
    return files;
}

qint32 CopyFileToExtrasFolder(const QString& file, const ModelContext& context, QString* copiedName)
{
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists())
        return kExtrasUnavailable;
    BookFolderState state;
    state.hasCurrentBook = context.CurrentBook != nullptr;
    state.sourceFolder = context.SourceFolder;
    if (!Globals::HasMainSrcFolder(state) || context.CurrentBook == nullptr)
        return kExtrasNoBookOrCopy;
    const QString source = context.CurrentBook->SrcFolder();
    if (source.isEmpty() || !QFileInfo(source).isDir())
        return kExtrasUnavailable;
    const QString extras = AssuredChildFolder(source, QStringLiteral("extras"));
    if (extras.isEmpty())
        return kExtrasUnavailable;

    // Blanks would have to be escaped in every address that names the file.
    QString name = info.fileName();
    name.replace(u' ', u'_');
    const QString target = SafeFiles::SafeChildPath(extras, name);
    if (target.isEmpty())
        return kExtrasUnavailable;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return kExtrasNameTaken;
    const bool copied = info.isDir() ? ExportFolders::CopyFolder(file, extras, name) == 0
                                     : ExportFolders::CopyFileReplacing(file, target);
    if (!copied)
        return kExtrasNoBookOrCopy;
    if (copiedName != nullptr)
        *copiedName = name;
    return kExtrasCopied;
}

} // namespace ExportImages
