#pragma once

// The words of the generated books: help-style sentences (some in other scripts, with accents
// and emoji), page and chapter titles, anchor names, web addresses and table rows. Plain data,
// so that a page's look comes from the page writer alone.

#include <QList>
#include <QString>

namespace HelpText {

// Sentences of ordinary help text, each ending in a full stop or its counterpart.
const QList<QString>& Sentences();
// Sentences in other scripts or with accented letters and emoji.
const QList<QString>& InternationalSentences();
// Short runs worth setting apart: menu names and keys (shown in a monospaced font).
const QList<QString>& KeyNames();

const QList<QString>& TitleVerbs();
const QList<QString>& TitleObjects();
// Titles that do not follow the verb-object pattern, some with characters that need escaping.
const QList<QString>& SpecialTitles();
const QList<QString>& ChapterNames();

// Anchor names (no blank, quote, "#" or "/") and the headings they mark, index for index.
const QList<QString>& AnchorNames();
const QList<QString>& AnchorHeadings();

// Web addresses in reserved example domains and the texts that link to them.
const QList<QString>& WebAddresses();
const QList<QString>& WebLinkTexts();

// Rows of the settings table in raw-HTML sections: setting and default value.
const QList<QString>& TableSettings();
const QList<QString>& TableDefaults();

} // namespace HelpText
