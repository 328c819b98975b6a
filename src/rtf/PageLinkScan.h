#pragma once

// The link checks of a page that no editor shows: the link runs of its stored RTF bound to its
// link records, and the page references of its raw-HTML sections. They find what the page
// editor finds in the same text, so the batch page check reports what opening the page would.

#include "model/PageStore.h"

#include <QList>
#include <QString>

#include <functional>

namespace PageLinkScan {

// Whether the book holds a page of that id.
using PageExists = std::function<bool(qint32 pageId)>;

// One run in the link look: 1-based start, length and its text. Runs never hold a paragraph end.
struct Run {
    int start = 0;
    int length = 0;
    QString text;
    friend bool operator==(const Run&, const Run&) = default;
};

// The link runs of stored page RTF, in text order, as the editor shows them: pieces of one look
// next to each other are one run, and a paragraph end splits a run.
QList<Run> LinkRuns(const QString& rtf, const QString& baseFont, qint32 baseSize);

// Rebuilds LinkDetectArr and badLinks from the page's RTF and PageLinks: a run without a record
// and a page link whose page is missing are reported as the link text in double quotes; the
// record of a missing page leaves PageLinks. Without PageLinks nothing is bound or reported.
void ParseFieldForLinks(PageData& page, const PageExists& pageExists);

// A page reference "[id]" of a link inside a raw-HTML section whose page is missing: where its
// id text stands (1-based) and the id text.
struct MissingPage {
    int idStart = 0;
    int idLength = 0;
    QString idText;
};
// The references to missing pages, in text order. Nothing unless the text holds a "<ZOVHTML>"
// section and an '<a href="[' (any letter case); an id that does not begin with a digit names
// no page.
QList<MissingPage> MissingPageReferences(const QString& text, const PageExists& pageExists);
// Appends "Missing page: " and the id text to badLinks for each of them in the page's text.
void CheckZOVLinks(PageData& page, const PageExists& pageExists);

// Both checks as the page loader's hooks; the plain text comes from the RTF scan too.
void AddTo(PageEditorHooks& hooks, PageExists pageExists);

} // namespace PageLinkScan
