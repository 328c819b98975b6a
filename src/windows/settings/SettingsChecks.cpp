/*
 * Answers questions about a book's settings and returns any message as text for the caller to
 * show. SaveRefusal holds the save rules in a fixed order and returns the first that fails;
 * SaveEnabled is built on it. The functions that take a book pointer accept null. CheckIndexFile
 * clears a name in the book and FolderWarning sets the caller's flags, so neither is a plain
 * query.
 */
#include "windows/settings/SettingsChecks.h"

#include "model/BookSettings.h"
#include "model/LibrarySets.h"
#include "model/PageIds.h"
#include "platform/FilesAndFolders.h"

#include <QDir>
#include <QFileInfo>

namespace SettingsChecks {

bool CheckBundleValues(const BookSettings* book)
{
    if (book == nullptr)
        return true;
    if (book->Target().compare(kAppleTarget, Qt::CaseInsensitive) == 0 && book->isAppleBundle)
        return !book->bundlebundlename.isEmpty() && !book->bundleidentifier.isEmpty();
    return true;
}

bool SaveEnabled(const BookSettings* book, bool dirty)
{
    // SaveRefusal is also empty for a missing or unchanged book, so both must be tested here as
    // well.
    return book != nullptr && dirty && SaveRefusal(book, dirty).isEmpty();
}

QString SaveRefusal(const BookSettings* book, bool dirty)
{
    if (book == nullptr || !dirty)
        return {};
    if (book->SrcFolder().isEmpty())
        return QStringLiteral("To save, choose a source folder.");
    if (book->DestFolder().isEmpty())
        return QStringLiteral("To save, choose a destination folder.");
    if (book->Title().isEmpty())
        return QStringLiteral("To save, give the book a title.");
    const QString dest = book->DestFolder();
    const QString fileFolder = book->File().isEmpty() ? QString() : QFileInfo(book->File()).absolutePath();
    // A source folder /books/src gives /books here, so /books is refused as the destination.
    const QString sourceParent = QFileInfo(book->SrcFolder()).absolutePath();
    if (Globals::Equals(dest, fileFolder) || Globals::Equals(dest, sourceParent))
        return QStringLiteral("To save, choose a destination folder other than the one that holds the settings file "
                              "or the source folder.");
    if (!CheckBundleValues(book))
        return QStringLiteral("To save, give the Apple bundle its name and identifier.");
    return {};
}

bool AssureIndexFile(const ModelContext& context, BookSettings* book)
{
    if (book == nullptr || book->SrcFolder().isEmpty())
        return false;
    // An id of 12 counts only if 12.xml is in the source folder; otherwise a new id is asked for.
    if (book->IndexFileID > 0
        && QFileInfo::exists(QDir(book->SrcFolder()).filePath(QString::number(book->IndexFileID) + u".xml")))
        return true;
    return PageIds::NewIndexFileID(context, book) > 0;
}

bool CheckIndexFile(BookSettings* book)
{
    if (book == nullptr || PageIds::BookIndexFileIsValid(*book))
        return false;
    book->IndexFileName.clear();
    return true;
}

QString FolderWarning(const BookSettings* book, bool& sourceTold, bool& destinationTold)
{
    if (book == nullptr || book->Target().isEmpty())
        return {};
    const auto invalid = [](const QString& folder) { return folder.isEmpty() || !QFileInfo(folder).isDir(); };
    QString message;
    // The flag goes up only when the text is given, and a folder that becomes valid does not lower
    // it.
    if (invalid(book->SrcFolder()) && !sourceTold) {
        message = QStringLiteral("The source folder setting is invalid. Please select a new one.");
        sourceTold = true;
    }
    if (invalid(book->DestFolder()) && !destinationTold) {
        if (!message.isEmpty())
            message += QStringLiteral("\n\n");
        message += QStringLiteral("The destination folder setting is invalid. Please select a new one.");
        destinationTold = true;
    }
    return message;
}

std::optional<QStringList> GetSetFiles(const QString& libraryFolder, const QString& kind)
{
    const QString folder = LibrarySets::GetSetFolder(libraryFolder, kind);
    if (folder.isEmpty())
        return std::nullopt;
    QStringList names;
    const QStringList items
        = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& item : items) {
        // The second dot field must be xml: links.xml gives links, links.v2.xml is skipped because
        // its second field is v2, and .xml is skipped for its empty first field.
        const QStringList fields = item.split(u'.');
        if (fields.size() >= 2 && fields.at(1).compare(QStringLiteral("xml"), Qt::CaseInsensitive) == 0
            && !fields.first().isEmpty())
            names.append(fields.first());
    }
    return names;
}

} // namespace SettingsChecks
