#pragma once

// The runs of a page's stored RTF that wear the link look (pure blue, bold, underlined), found
// by their text as the build finds a link's record; and the same RTF with chosen runs given the
// plain look, so that a link whose record went is text that reads as text.

#include <QSet>
#include <QString>

namespace LinkLookRuns {

// The RTF with every link-look run whose text, trimmed, is one of texts turned plain: bold,
// underline and colour off over the run, the look after it as it was. Unchanged when there is
// none.
QString Unlinked(const QString& rtf, const QSet<QString>& texts);

} // namespace LinkLookRuns
