#pragma once

// The preview window's rules for every load the viewer is about to start, without the viewer:
// which loads go through, which go to the browser, which are refused, the window's own Back
// history and the short link text of the status strip. The window applies the decisions.

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class PreviewNavigation {
public:
    // What the window does with one load.
    struct Decision {
        // The viewer loads the address.
        bool load = false;
        // The address goes to the user's browser or mail program.
        bool openExternally = false;
        bool beep = false;
        QString alert;
        // The window loads its file instead, after this load was cancelled.
        bool loadFileLater = false;
    };

    // The page a followed address leads to, after it was rendered when stale; nullopt when it
    // names no page of the book.
    struct Page {
        qint32 id = 0;
        QString title;
    };
    using Prepare = std::function<std::optional<Page>(const QUrl& url)>;
    // The preview file of a page id (0: the contents page), empty when there is none, and
    // whether the id is the book's index page.
    struct InStep {
        QString file;
        bool index = false;
    };
    using FileFor = std::function<InStep(qint32 id)>;

    PreviewNavigation(Prepare prepare, FileFor fileFor);

    static bool IsFile(const QString& url);
    // A link shortened against the page shown, for display: the path from the first folder in
    // which it differs, the file name (and anchor) for a link into the same folder; web
    // addresses whole.
    static QString GetRelativeLink(const QString& url, const QString& base);
    QString GetRelativeLink(const QString& url) const { return GetRelativeLink(url, myURL); }
    // The status strip's text for a hovered link; empty clears the strip.
    QString StatusText(const QString& link) const;

    // A load the viewer is about to start. userClick: the writer clicked a link; mainFrame:
    // the load is the page's own, not a frame's.
    Decision CancelLoad(const QUrl& url, bool userClick, bool mainFrame);

    // The window is given a page to show: its file, name and id.
    void init(const QString& file, const QString& title, qint32 id);
    void SetPageID(qint32 id, const QString& title);
    // The window starts loading its file itself.
    void LoadingOwnFile() { HasSource = true; }
    // Back: the address to load, empty when there is none.
    QString Back();
    // What the Back button's hover shows.
    QString BackStatusText() const;
    QString WindowTitle() const { return QStringLiteral("HTML Preview: ") + pageTitle; }

    QString file;
    bool HasSource = false;
    QStringList History;
    QString myURL;
    qint32 PageID = 0;
    QString pageTitle;
    bool StringLoad = false;
    // Whether the history held a page before the load examined last, or after Back.
    bool BackBtnEnabled = false;

private:
    Prepare pPrepare;
    FileFor pFileFor;
};
