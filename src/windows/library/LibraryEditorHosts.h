#pragma once

// What the editors of glossary entries, placeholders and HTML snippets are made with: the style
// pane's hosts (whose prompts the editors use too, and whose help host their "?" buttons), the
// libraries that new names are checked against, and where an accepted glossary entry goes.

#include "windows/library/StyleEditorCC.h"

class GlossaryHost;
class LibrariesHost;

struct LibraryEditorHosts {
    StyleEditorHosts style;
    LibrariesHost& libraries;
    // Null stores nothing.
    GlossaryHost* glossary = nullptr;
};
