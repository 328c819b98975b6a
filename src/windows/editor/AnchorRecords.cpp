/*
 * Brings the page's anchor records back into line with its text, moving records between the page's
 * dictionary and the tracked copies. Records that were never tracked are left alone.
 */
#include "windows/editor/AnchorRecords.h"

#include "model/PageMarkup.h"

#include <QStringList>

void AnchorRecords::Reconcile(const QString& text, std::optional<AnchorDict>& anchors)
{
    if (pRecords.Count() == 0)
        return;
    QStringList inText;
    for (const PageMarkup::Construct& anchor : PageMarkup::FindConstructs(text, PageMarkup::Kind::Anchor))
        inText.append(anchor.name);
    for (const QString& name : pRecords.Keys()) {
        const bool present = inText.contains(name, Qt::CaseInsensitive);
        const AnchorRef* record = anchors ? anchors->Find(name) : nullptr;
        // When both or neither of record and anchor exist, nothing has to move.
        if (record != nullptr && !present) {
            // The record as it stands now, with the row id a save gave it.
            pRecords.SetValue(name, *record);
            anchors->Remove(name);
        } else if (record == nullptr && present) {
            if (!anchors)
                anchors = AnchorDict();
            // The tracked copy stays in pRecords, so repeated undo and redo keep working.
            anchors->SetValue(name, pRecords.Value(name));
        }
    }
}
