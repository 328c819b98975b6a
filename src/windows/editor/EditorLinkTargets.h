#pragma once

// The link commands' view of the open book for one editor: the project window's page tree and
// page list, and the book's index database for stored anchors and link rows.

#include "windows/editor/LinkCommands.h"

#include <memory>

class BookSettings;
struct ModelContext;

class EditorLinkTargets final : public LinkTargets {
public:
    // model: the project window's; book: the editor's page's book.
    EditorLinkTargets(ModelContext* model, std::shared_ptr<BookSettings> book)
        : pModel(model)
        , pBook(std::move(book))
    {
    }

    FolderRefPtr GetRefFromID(qint32 id) const override;
    QString DisplayName(const FolderRef& node) const override;
    bool HasPageTree() const override;
    FolderRefPtr HilitedPage() override;
    std::optional<QStringList> StoredAnchorNames(qint32 pageId) override;

    // Whether the book holds the page; true while no page tree is loaded, since nothing can be
    // checked then.
    bool PageExists(qint32 pageId) const;

private:
    ModelContext* pModel;
    std::shared_ptr<BookSettings> pBook;
};
