#pragma once

// The library items every user has: the placeholders that pages use by name, and the CSS
// definitions and HTML snippets of a ready-made home page. A built-in item that is missing is put
// back at start; one the user edited keeps its edits until it is restored.

#include <QString>
#include <QStringList>

#include <memory>

class GlossaryEntry;
class UserDefCSS;

namespace LibraryBuiltIns {

// The placeholders, in the order they are added; their text is empty.
const QStringList& PlaceholderNames();
// The CSS definitions and HTML snippets, in table order.
const QStringList& CSSNames();
const QStringList& SnippetNames();
// Names the CSS import never takes: the built-in definitions and the page's own elements.
const QStringList& ReservedCSSNames();

bool IsBuiltInCSSName(const QString& name);
bool IsBuiltInSnippetName(const QString& name);

// The built-in item of the name (ignoring case), marked as built-in where the kind has a mark;
// null for a name that is not built in.
std::shared_ptr<UserDefCSS> MakeCSSDefinition(const QString& name);
std::shared_ptr<GlossaryEntry> MakeSnippet(const QString& name);

} // namespace LibraryBuiltIns
