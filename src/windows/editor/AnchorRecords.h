#pragma once

// The anchor records that the editor's own commands entered into PageAnchors or took out of it
// (Create Anchor, Remove Anchor, a paste), kept by name as they last stood there. An undo or redo
// that takes such an anchor out of the text or puts it back takes its record with it, so that no
// row is saved for an anchor the page lacks and an anchor the page holds keeps its row.

#include "model/PageStore.h"

#include <QString>

#include <optional>

class AnchorRecords {
public:
    void Track(const AnchorRef& record) { pRecords.SetValue(record.Name, record); }
    // After an undo or redo: each tracked record is in anchors exactly while its anchor is in text.
    void Reconcile(const QString& text, std::optional<AnchorDict>& anchors);

private:
    AnchorDict pRecords;
};
