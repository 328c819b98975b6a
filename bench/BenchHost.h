#pragma once

// What the window benchmarks share: the application host, answering only what the project window
// and a page editor ask while a book opens, expands and a page is edited, and the generated book.

#include "BookGenerator.h"
#include "QuietAppHost.h"

#include "model/LibraryStore.h"
#include "platform/Preferences.h"
#include "ui/MenuState.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>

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

// Readies a window benchmark in the folder: the preferences kept there, and a book of that many
// pages written into "book". The failure, or null.
inline const char* PrepareBenchBook(const QTemporaryDir& folder, int pages, BookReport& report)
{
    if (!folder.isValid())
        return "no temporary folder";
    Preferences::Load(QDir(folder.path()).filePath(Preferences::FileName()));
    BookOptions options;
    options.folder = QDir(folder.path()).filePath(QStringLiteral("book"));
    options.pages = pages;
    QString error;
    return BookGenerator::Generate(options, &report, &error) ? nullptr : "the book was not generated";
}
