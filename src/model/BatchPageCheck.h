#pragma once

// Reads every page of the book's tree the way the batch page check does and collects the
// problems each one has: broken links, missing images, missing placeholders and quick styles.
// Nothing is written and nothing is shown: no page file, no row of the book's database, no alert.

#include "model/FolderRef.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class Progress;
struct ModelContext;
struct PageEditorHooks;

namespace BatchPageCheck {

struct Result {
    // (page id in decimal, heading line, "\n", the page's problem lines), in tree order.
    std::vector<std::pair<QString, QString>> items;
    // "<name> (ID: <id>)" of each page whose file exists but could not be read, followed by ": "
    // and the reader's reason when it gave one.
    QStringList unreadable;
};

// The report's heading of a page: "File ID: Page ID: <id> — <stored name>", or "File ID: (Missing)"
// for an id the tree no longer has.
QString Heading(qint32 id, const ModelContext& context);
// Every node's page, in tree order; progress (optional) shows "Checking..." for each node.
Result CheckAllPages(const ModelContext& context, const PageEditorHooks& hooks, Progress* progress);

} // namespace BatchPageCheck
