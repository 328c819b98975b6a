#pragma once

// The page tree as a screen reader reads it. The view shows flat rows; a reader gets a tree whose
// items nest as the chapters and pages do, so that each row's level is its depth among the items.
// A row item is named by its page or chapter and tells whether it expands and is expanded; under
// it are its "Children" cell and its "Mark" check box, then the items of its child rows. The tree
// also answers as a table of the shown rows, as the view does.

class PageListView;

namespace PageTreeAccessible {

// Lets every page tree read so; the first call installs it, later calls do nothing.
void Install();

// The row became the current one, or the view took the keyboard: a reader hears of that row.
void RowFocused(PageListView& view, int row);

} // namespace PageTreeAccessible
