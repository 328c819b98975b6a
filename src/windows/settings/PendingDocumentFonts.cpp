/*
 * Collects fonts, without quotes or case-insensitive duplicates, until Commit passes them to the
 * book.
 */
#include "windows/settings/PendingDocumentFonts.h"

#include <utility>

QStringList PendingDocumentFonts::DocumentFonts() const { return pBook.DocumentFonts() + pPending; }

void PendingDocumentFonts::AddDocumentFont(const QString& name)
{
    const QString font = QString(name).remove(u'"');
    if (font.isEmpty() || DocumentFonts().contains(font, Qt::CaseInsensitive))
        return;
    pPending.append(font);
}

void PendingDocumentFonts::Commit()
{
    // The exchange empties pPending first, so a second Commit adds nothing again.
    for (const QString& font : std::exchange(pPending, {}))
        pBook.AddDocumentFont(font);
}
