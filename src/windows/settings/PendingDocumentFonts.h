#pragma once

// The document fonts as the settings window's font boxes see them: the book's own, then those
// settled on in the window. The new ones join the book only when the settings are saved, so a
// cancelled window adds none.

#include "ui/DocumentFontsHost.h"

class PendingDocumentFonts final : public DocumentFontsHost {
public:
    explicit PendingDocumentFonts(DocumentFontsHost& book)
        : pBook(book)
    {
    }
    QStringList DocumentFonts() const override;
    void AddDocumentFont(const QString& name) override;

    // The fonts settled on go to the book, or are dropped.
    void Commit();
    void Drop() { pPending.clear(); }
    const QStringList& Pending() const { return pPending; }

private:
    DocumentFontsHost& pBook;
    QStringList pPending;
};
