#pragma once

// What the HTML preview window needs of the application: the page a followed address leads to,
// rendered first when stale, the preview file of a page, the page's editor, and which of the
// application's accessory windows are open.

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class PreviewHost {
public:
    virtual ~PreviewHost() = default;

    // The page a preview address leads to (id 0: the contents); nullopt when the address names
    // nothing of the open book. A page whose file is stale, and the contents, are written by
    // RenderForLoad first.
    struct Page {
        qint32 id = 0;
        QString title;
    };
    virtual std::optional<Page> PrepareHTMLPreview(const QUrl& url) = 0;
    // Starts rendering the page of the address, off the GUI thread, when its preview file is
    // stale, or the contents page every time; ready runs once it is written (or could not be),
    // unless a newer rendering or preview came meanwhile. False when nothing needs rendering:
    // the load goes on at once.
    virtual bool RenderForLoad(const QUrl& url, std::function<void()> ready) = 0;
    // The preview file of a page id (0: the contents page); empty when there is none. index:
    // whether the id is the book's index page.
    virtual QString PreviewFileFor(qint32 id, bool& index) = 0;
    // Opens the page in its editor; false when there is no such page.
    virtual bool EditPreviewedPage(qint32 id) = 0;
};
