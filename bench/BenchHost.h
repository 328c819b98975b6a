#pragma once

// What the window benchmarks share: the application host, answering only what the project window
// and a page editor ask while a book opens, expands and a page is edited, and the generated book.

#include "BookGenerator.h"
#include "QuietAppHost.h"

#include "model/LibraryStore.h"
#include "ui/MenuState.h"

#include <QDir>
#include <QString>

#include <map>
#include <memory>

class BenchHost final : public QuietAppHost {
public:
    MenuState& StateOf(const MenuBarDesc& bar) override
    {
        auto found = pStates.find(&bar);
        if (found == pStates.end())
            found = pStates.emplace(&bar, std::make_unique<MenuState>(bar)).first;
        return *found->second;
    }
    WindowId RegisterWindow(RegisteredWindow*, bool) override { return ++pLastId; }
    std::shared_ptr<const LibraryStore> Library() const override { return pLibrary; }

private:
    std::map<const MenuBarDesc*, std::unique_ptr<MenuState>> pStates;
    std::shared_ptr<const LibraryStore> pLibrary = std::make_shared<LibraryStore>();
    WindowId pLastId = 0;
};

// The number of pages the first argument names; 10,000 without one.
inline int BenchPages(int argc, char** argv) { return argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000; }

// Writes a book of that many pages into "book" of the folder. False when the generator fails.
inline bool GenerateBenchBook(const QString& folder, int pages, BookReport& report)
{
    BookOptions options;
    options.folder = QDir(folder).filePath(QStringLiteral("book"));
    options.pages = pages;
    QString error;
    return BookGenerator::Generate(options, &report, &error);
}
