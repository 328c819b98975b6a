#pragma once

// What the HTML preview window needs of the application: the page a followed address leads to,
// rendered first when stale, the preview file of a page, and the page's editor.

#include <QString>
#include <QUrl>

#include <optional>

class PreviewHost {
public:
    virtual ~PreviewHost() = default;

    // The page a preview address leads to (id 0: the contents), rendered first when its file is
    // stale; nullopt when the address names nothing of the open book.
    struct Page {
        qint32 id = 0;
        QString title;
    };
    virtual std::optional<Page> PrepareHTMLPreview(const QUrl& url) = 0;
    // The preview file of a page id (0: the contents page); empty when there is none. index:
    // whether the id is the book's index page.
    virtual QString PreviewFileFor(qint32 id, bool& index) = 0;
    // Opens the page in its editor; false when there is no such page.
    virtual bool EditPreviewedPage(qint32 id) = 0;
};
