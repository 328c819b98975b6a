#pragma once

// Fake hosts of the library item editors: libraries the names are checked against, a glossary
// that stores accepted entries (or fails to write its set), a front editor for the camera and the
// book's document fonts.

#include "TestPrompts.h"
#include "model/GlossaryEntry.h"
#include "model/GlossaryStore.h"
#include "model/LibraryStore.h"
#include "model/StyleDef.h"
#include "ui/DocumentFontsHost.h"
#include "ui/GlossaryHost.h"
#include "ui/LibrariesHost.h"
#include "ui/StyleTargetHost.h"
#include "windows/library/LibraryEditorHosts.h"

#include <QStringList>

#include <functional>

#include <memory>

class FakeEditorLibraries final : public LibrariesHost {
public:
    std::shared_ptr<LibraryStore> store = std::make_shared<LibraryStore>();
    int stamps = 0;
    std::shared_ptr<const LibraryStore> Library() const override { return store; }
    void StampStyleSave() override
    {
        ++stamps;
        store->StampStyleSave();
    }
};

class FakeGlossary final : public GlossaryHost {
public:
    explicit FakeGlossary(LibraryStore& library)
        : pLibrary(library)
    {
    }
    bool writeSucceeds = true;
    // Each store as "key|old key".
    QStringList stores;
    // What the application does after a store: the palette shows the glossary again.
    std::function<void()> afterStore;
    bool StoreGlossaryEntry(const std::shared_ptr<GlossaryEntry>& entry, const QString& oldKey) override
    {
        stores.append(entry->KeyName() + u'|' + oldKey);
        GlossaryStore::StoreEntry(pLibrary, entry, oldKey);
        if (afterStore)
            afterStore();
        return writeSucceeds;
    }

private:
    LibraryStore& pLibrary;
};

class FakeFrontEditor final : public StyleTargetHost {
public:
    std::shared_ptr<StyleDef> selection;
    bool HasPageEditor() const override { return selection != nullptr; }
    std::shared_ptr<StyleDef> FrontSelectionStyle() override
    {
        return selection ? std::make_shared<StyleDef>(*selection) : nullptr;
    }
    bool ColorFrontSelection(Color /*color*/) override { return selection != nullptr; }
};

class FakeDocumentFonts final : public DocumentFontsHost {
public:
    QStringList fonts;
    QStringList DocumentFonts() const override { return fonts; }
    void AddDocumentFont(const QString& name) override { fonts.append(name); }
};

struct LibraryEditorFakes {
    TestPrompts prompts;
    FakeEditorLibraries libraries;
    FakeGlossary glossary { *libraries.store };
    FakeFrontEditor front;
    FakeDocumentFonts fonts;

    LibraryEditorHosts Hosts() { return { { prompts, &fonts, &front, nullptr, nullptr }, libraries, &glossary }; }
    void AddEntry(LibraryStore::EntryDict& dictionary, const QString& key, const QString& text = QStringLiteral("t"))
    {
        dictionary.SetValue(key, std::make_shared<GlossaryEntry>(key, text));
    }
};
