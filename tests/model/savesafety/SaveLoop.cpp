// Saves a page file, a book's settings file and a glossary library in a folder, over and over,
// alternating between two versions of each, until it is killed. The save-safety test kills it
// at random moments and checks that every file is one version or the other, whole.
//
//   SaveLoop prepare FOLDER   writes version A, keeps a copy of each file as "<file>.A", then
//                             the same for B; exits with version B in place
//   SaveLoop loop FOLDER      saves A, B, A, ...; prints "saving" when the first save begins
//                             and "saved" after each
//   SaveLoop once FOLDER      saves A once

#include "model/BookSettings.h"
#include "model/DictionaryItemXMLDoc.h"
#include "model/GlossaryEntry.h"
#include "model/ModelContext.h"
#include "model/PageDocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>

namespace {

const QString kPage = QStringLiteral("100001.xml");
const QString kSettings = QStringLiteral("Book.zo5i");
const QString kLibrary = QStringLiteral("glossary.xml");

// Version A is about twice the size of B, so that a file cut short cannot pass for either.
bool SaveVersion(const QDir& folder, bool versionA)
{
    const QString tag = versionA ? QStringLiteral("A") : QStringLiteral("B");
    const int repeat = versionA ? 4000 : 2000;

    PageFileContent page;
    page.textFont = QStringLiteral("Helvetica");
    page.fontSize = 12;
    page.title = QStringLiteral("Version ") + tag;
    QString body;
    for (int i = 0; i < repeat; ++i)
        body += QStringLiteral("\\b Line ") + QString::number(i) + QStringLiteral(" of ") + tag
            + QStringLiteral(" <&>\\b0\\par ");
    page.rtf = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Helvetica;}}\\f0\\fs24 ") + body + u'}';
    page.plainText = QStringLiteral("x");
    const auto doc = PageDocument::Build(page);
    if (!PageDocument::Write(folder.filePath(kPage), doc.get()))
        return false;

    const ModelContext context;
    BookSettings book(folder.filePath(kSettings));
    book.Title(QStringLiteral("Book ") + tag.repeated(repeat / 10));
    book.Font(QStringLiteral("Times"));
    if (!book.Write(context))
        return false;

    QList<DictionaryItemXMLDoc::ItemPtr> entries;
    for (int i = 0; i < repeat / 4; ++i)
        entries.append(std::make_shared<GlossaryEntry>(tag + QString::number(i), QStringLiteral("Text of ") + tag));
    DictionaryItemXMLDoc library(folder.filePath(kLibrary), DictionaryItemXMLDoc::kGlossary);
    return library.WriteItems(entries);
}

bool KeepCopies(const QDir& folder, const QString& suffix)
{
    for (const QString& name : { kPage, kSettings, kLibrary }) {
        const QString copy = folder.filePath(name + suffix);
        QFile::remove(copy);
        if (!QFile::copy(folder.filePath(name), copy))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QDir folder(QString::fromLocal8Bit(argv[2]));
    if (mode == QStringLiteral("prepare")) {
        const bool ok = SaveVersion(folder, true) && KeepCopies(folder, QStringLiteral(".A"))
            && SaveVersion(folder, false) && KeepCopies(folder, QStringLiteral(".B"));
        return ok ? 0 : 1;
    }
    if (mode == QStringLiteral("once"))
        return SaveVersion(folder, true) ? 0 : 1;
    if (mode != QStringLiteral("loop"))
        return 2;
    std::puts("saving");
    std::fflush(stdout);
    for (bool versionA = true;; versionA = !versionA) {
        if (!SaveVersion(folder, versionA))
            return 1;
        std::puts("saved");
        std::fflush(stdout);
    }
}
