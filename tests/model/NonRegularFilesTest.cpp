#include "model/BookSettings.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/ModelContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

// What may stand where a reader expects a file: each is refused at once. A FIFO without a writer
// would leave a reader that opened it waiting for ever.
enum class Item { Fifo, Folder, LinkToFifo };

bool Make(const QString& path, Item item)
{
    switch (item) {
    case Item::Fifo:
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    case Item::Folder:
        return QDir().mkpath(path);
    case Item::LinkToFifo:
        return Make(path + QStringLiteral(".fifo"), Item::Fifo) && QFile::link(path + QStringLiteral(".fifo"), path);
    }
    return false;
}

// The readers of the book model, each given the folder to work in; each names the file it reads
// there and checks that it refused the item standing in its place.
struct Reader {
    const char* what;
    const char* fileName;
    std::function<void(const QString& folder, const QString& file)> check;
};

TEST(NonRegularFiles, ModelReadersRefuseWhatIsNotARegularFile)
{
    const Reader readers[] = {
        { "library file", "ZOV Placeholders.xml",
            [](const QString&, const QString& file) {
                DictionaryItemXMLDoc doc(file, DictionaryItemXMLDoc::kPlaceholder);
                doc.Read();
                EXPECT_EQ(doc.Status(), DictionaryItemXMLDoc::ReadStatus::Unreadable);
                EXPECT_TRUE(doc.Problem().contains(QStringLiteral("not a regular file")));
                // The empty library read from it must not replace what stands there.
                const OrderedDict<QString, std::shared_ptr<GlossaryEntry>> none;
                DictionaryItemXMLDoc writer(file, DictionaryItemXMLDoc::kPlaceholder);
                EXPECT_FALSE(writer.Write(&none));
            } },
        { "settings file", "Book.zo5i",
            [](const QString&, const QString& file) {
                BookSettings book(file);
                ModelContext context;
                EXPECT_FALSE(book.Read(context));
            } },
        { "keyword exclusion file", "Keyword_Exclusion.txt",
            [](const QString& folder, const QString&) {
                BookSettings book;
                book.SrcFolder(folder);
                EXPECT_TRUE(book.KeywordExclusionList().isEmpty());
            } },
    };
    const Item items[] = { Item::Fifo, Item::Folder, Item::LinkToFifo };
    for (const Reader& reader : readers) {
        for (const Item item : items) {
            SCOPED_TRACE(std::string(reader.what) + ", item " + std::to_string(int(item)));
            QTemporaryDir dir;
            ASSERT_TRUE(dir.isValid());
            const QString file = dir.filePath(QString::fromUtf8(reader.fileName));
            ASSERT_TRUE(Make(file, item));
            reader.check(dir.path(), file);
            // The item is still what it was.
            EXPECT_EQ(QFileInfo(file).isDir(), item == Item::Folder);
            EXPECT_EQ(QFileInfo(file).isSymLink(), item == Item::LinkToFifo);
        }
    }
}

} // namespace
