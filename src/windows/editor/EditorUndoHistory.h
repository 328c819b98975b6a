#pragma once

// The page editor's undo and redo history: whole-text snapshots as stored page RTF, each with
// the page's link records as they stood with that text, at most 18 on each list, typing grouped
// into runs. A new action keeps the redo list: a redo then puts the text it replaces on the undo
// list, so nothing is lost. A command records its step before it changes the text, so that Undo
// takes back that command alone and never the typing before it; one that refuses records
// nothing.

#include "model/LinkRef.h"
#include "model/PageStore.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class EditorTextArea;

// One entry: the text it restores and the action it undoes. An "Add Link" entry, and the entry
// that undoing or redoing it records, also carries the link.
struct EditorUndoEntry {
    QString Type;
    QString fldRTFData;
    std::optional<LinkRef> BinaryData;
    // The links whose text the "Add Link" covered, which its undo brings back.
    QList<LinkRef> Covered;
    // The page's link records as they stood with the text; none when the page had none.
    std::optional<::LinkDict> Links;
};

class EditorUndoHistory {
public:
    static constexpr int kMaxEntries = 18;
    // Keys further apart than this (in ticks, 1/60 s) start a new typing run.
    static constexpr qint64 kTypingGap = 60;

    // What restoring an "Add Link" entry asks of the window.
    struct Events {
        std::function<void()> ParseLinks;
        std::function<::LinkDict*()> LinkDict;
        std::function<void(const LinkRef& link)> RemoveLink;
    };

    // ticks: the tick count now.
    EditorUndoHistory(EditorTextArea& area, std::function<qint64()> ticks);

    void SetEvents(Events events) { pEvents = std::move(events); }

    // Records the text and the link records as they stand under the action's name.
    void FieldModified(const QString& actionName);
    // Records the text as it stood before an action that has already changed it, with the link
    // records as they stand (or as they stood, given).
    void FieldModified(const QString& actionName, const QString& rtfBefore);
    void FieldModified(const QString& actionName, const QString& rtfBefore, std::optional<::LinkDict> linksBefore)
    {
        Record(actionName, rtfBefore, std::move(linksBefore));
    }
    // Records "Add Link" right after the link was made.
    void ApplyLinkUndo(const LinkRef& link, const QList<LinkRef>& covered = {});
    // After a page is loaded: the load cannot be undone.
    void UndoInit();
    // The typing rule for a key the area is about to apply: Backspace, Return and printable
    // keys (Delete included) record "Typing" when more than kTypingGap ticks passed since the
    // last such key, or when an undo or redo came in between. before: the text and link records
    // as they stood before the key's guards changed them (a deletion drops the records of the
    // links it takes and colours their runs as lost); none records them as they stand now.
    struct Snapshot {
        QString rtf;
        std::optional<::LinkDict> links;
    };
    void KeyTyped(int keyCode, const std::optional<Snapshot>& before = std::nullopt);
    // The key would start a typing step now: what its guards change must be taken first.
    bool TypingStepDue(int keyCode) const;
    Snapshot TakeSnapshot() const { return { pArea.RTFData(), CurrentLinks() }; }

    // The Edit menu's Undo and Redo; both always report the command handled.
    bool EditUndo();
    bool EditRedo();

    bool CanUndo() const { return !pUndos.isEmpty(); }
    bool CanRedo() const { return !pRedos.isEmpty(); }
    // "Undo Typing", or "Undo" with nothing to undo; the same for Redo.
    QString UndoMenuText() const;
    QString RedoMenuText() const;

    const QList<EditorUndoEntry>& Undos() const { return pUndos; }
    const QList<EditorUndoEntry>& Redos() const { return pRedos; }

private:
    static void Append(QList<EditorUndoEntry>& list, EditorUndoEntry entry);
    std::optional<::LinkDict> CurrentLinks() const;
    void Record(const QString& actionName, const QString& rtf, std::optional<::LinkDict> links);
    // Restores the entry; an "Add Link" entry's link is taken back or brought back, and comes
    // back as it now stands, for the entry that restores the other way.
    std::optional<LinkRef> ApplyUA(const EditorUndoEntry& entry);

    EditorTextArea& pArea;
    std::function<qint64()> pTicks;
    Events pEvents;
    // None until the first key, and again after an undo or redo, which end the typing run: keys
    // typed right after them would otherwise join the run the undo took back.
    std::optional<qint64> gLastTimeTyped;
    QString pType;
    QString pContent; // the text replaced by the last restore
    std::optional<::LinkDict> pContentLinks; // and the link records it had
    QList<EditorUndoEntry> pUndos;
    QList<EditorUndoEntry> pRedos;
};
