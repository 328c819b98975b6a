// Saves one page of a book as its editor does, the page file and its link rows, over and over,
// alternating between two versions, until it is killed. Version A's text and rows name "A",
// version B's "B", and A has more links than B, so that a page whose file and rows come from
// different saves shows.
//
//   PageRowsLoop prepare FOLDER   makes the book (Book.zo5i, its database, page 100001) and
//                                 saves A, then B
//   PageRowsLoop loop FOLDER      saves A, B, A, ...; prints "saved" after each

#include "model/BookSettings.h"
#include "model/DBManager.h"
#include "model/FolderRef.h"
#include "model/ModelContext.h"
#include "model/PageStore.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>
#include <memory>

namespace {

constexpr qint32 kPage = 100001;

std::shared_ptr<BookSettings> OpenBook(const QDir& folder, bool create, ModelContext& context)
{
    auto book = std::make_shared<BookSettings>(folder.filePath(QStringLiteral("Book.zo5i")));
    if (create) {
        book->SrcFolder(folder.path());
        book->ImageFolder = folder.filePath(QStringLiteral("images"));
        book->Title(QStringLiteral("Book"));
        book->IndexFileID = 1;
        book->IndexFileName = QStringLiteral("index");
        book->initDBFileName();
        book->DBFile(book->GetDBFile());
    } else if (!book->Read(context)) {
        return nullptr;
    }
    if (!DBManager::OpenDatabase(book.get(), context))
        return nullptr;
    if (create) {
        FolderRef index(0, QStringLiteral("index"), 0);
        index.isIndex = true;
        index.directory = true;
        FolderRef page(0, QStringLiteral("Page"), 1);
        if (index.Save(book.get(), 1) != 1 || page.Save(book.get(), kPage) != kPage || !book->Write(context))
            return nullptr;
    }
    context.CurrentBook = book;
    context.SourceFolder = folder.path();
    return book;
}

bool SaveVersion(const std::shared_ptr<BookSettings>& book, const ModelContext& context, bool versionA)
{
    const QString tag = versionA ? QStringLiteral("A") : QStringLiteral("B");
    const int links = versionA ? 30 : 20;
    PageData page;
    page.SourceRef = std::make_shared<FolderRef>(kPage, QStringLiteral("Version ") + tag, 1);
    page.book = book.get();
    QString body;
    page.PageLinks = LinkDict();
    for (int i = 0; i < links; ++i) {
        const QString text = tag + QStringLiteral("-link-") + QString::number(i);
        body += text + QStringLiteral(" and more words of ") + tag + QStringLiteral("\\par ");
        LinkRef link(QStringLiteral("1"), text, 1 + i * 40, qint32(text.size()), QString(), false);
        page.PageLinks->SetValue(text, link);
        page.LinkDetectArr.append(link);
    }
    page.rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Helvetica;}}\\f0\\fs24 ") + body + u'}';
    page.plainText = body;
    return PageStore::SaveFile(page, context, PageEditorHooks());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    ModelContext context;
    const std::shared_ptr<BookSettings> book = OpenBook(folder, mode == QStringLiteral("prepare"), context);
    if (!book)
        return 1;
    if (mode == QStringLiteral("prepare"))
        return SaveVersion(book, context, true) && SaveVersion(book, context, false) ? 0 : 1;
    if (mode != QStringLiteral("loop"))
        return 2;
    for (bool versionA = true;; versionA = !versionA) {
        if (!SaveVersion(book, context, versionA))
            return 1;
        std::puts("saved");
        std::fflush(stdout);
    }
}
