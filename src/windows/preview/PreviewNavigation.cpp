/*
 * Rules on each load the viewer is about to start and keeps the state that the Back button and the
 * hover texts read. CancelLoad is the centre: a main-frame file load is appended to History,
 * pPrepare may then change PageID, and pFileFor turns that id into the file to show. Redirecting
 * to the index page's file takes two calls: the first sets StringLoad and asks for a later load,
 * the second spends the flag and lets the load through. Back and BackStatusText rely on the last
 * entry of History being the page now shown.
 */
#include "windows/preview/PreviewNavigation.h"

#include "foundation/TextHelpers.h"

namespace {

const QString kFilePrefix = QStringLiteral("file");
const QString kWebDataPrefix = QStringLiteral("applewebdata://");
constexpr int kWebDataIdLength = 36;

QString PathForm(QString text)
{
    text.replace(u'\\', u'/');
    text = QUrl::fromPercentEncoding(text.toUtf8());
    return Text::ReplaceFirst(text, QStringLiteral("file:///"), QString());
}

bool ExternalScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https" || scheme == u"mailto" || scheme == u"ftp";
}

} // namespace

PreviewNavigation::PreviewNavigation(Prepare prepare, FileFor fileFor)
    : pPrepare(std::move(prepare))
    , pFileFor(std::move(fileFor))
{
}

bool PreviewNavigation::IsFile(const QString& url) { return Text::StartsWith(url, kFilePrefix); }

QString PreviewNavigation::GetRelativeLink(const QString& url, const QString& base)
{
    if (url.isEmpty())
        return {};
    QString link = url;
    // What follows the prefix is an id of fixed length; dropping its 36 characters leaves the
    // path, such as "/a.html".
    if (Text::StartsWith(link, kWebDataPrefix))
        link = Text::ReplaceFirst(link, kWebDataPrefix, QString()).mid(kWebDataIdLength);
    else if (!IsFile(link))
        return url;
    const QStringList fields = PathForm(link).split(u'/');
    const QStringList baseFields = PathForm(base).split(u'/');
    QStringList result;
    bool differed = false;
    // With base C:/Book/text/b.html, the link C:/Book/img/a.html skips "C:" and "Book" and gives
    // "img/a.html". Once one field has differed, later ones are kept even where they match the
    // base again, or the path would have holes.
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const QString other = i < baseFields.size() ? baseFields.at(i) : QString();
        if (!differed && Text::Equals(fields.at(i), other))
            continue;
        differed = true;
        result.append(fields.at(i));
    }
    // A link to the base page itself leaves no field over, so its file name is shown. split()
    // returns at least one field, so last() has something to return.
    return result.isEmpty() ? fields.last() : result.join(u'/');
}

QString PreviewNavigation::StatusText(const QString& link) const
{
    const QString rel = GetRelativeLink(link);
    return rel.isEmpty() ? QString() : QStringLiteral("Go to \"") + rel + u'"';
}

PreviewNavigation::Decision PreviewNavigation::CancelLoad(const QUrl& url, bool userClick, bool mainFrame)
{
    Decision decision;
    if (StringLoad) {
        // The one load of the index page's own file, redirected below.
        StringLoad = false;
        decision.load = true;
        return decision;
    }
    // Read before this load is appended: the first page leaves Back off, the second turns it on.
    BackBtnEnabled = !History.isEmpty();
    const QString address = url.toString(QUrl::FullyEncoded);
    if (!IsFile(address)) {
        // Only a link the writer clicked reaches the browser, and only for the web and mail.
        if (userClick && mainFrame && ExternalScheme(url))
            decision.openExternally = true;
        else
            decision.beep = true;
        return decision;
    }
    // A frame's file loads without entering History or changing the page.
    if (!mainFrame) {
        decision.load = true;
        return decision;
    }
    if (Text::Contains(address, u"external%20book")) {
        decision.beep = true;
        decision.alert = QStringLiteral("Preview cannot show a reference to an external Help Book.");
        return decision;
    }
    History.append(address);
    // HasSource marks a load the window started itself, whose page is already known. The flag
    // covers one such load and is cleared below. When pPrepare returns nullopt, PageID keeps its
    // earlier value for the lookup that follows.
    if (!HasSource && pPrepare) {
        if (const std::optional<Page> page = pPrepare(url))
            SetPageID(page->id, page->title);
    }
    HasSource = false;
    if (pFileFor) {
        const InStep inStep = pFileFor(PageID);
        if (!inStep.file.isEmpty()) {
            file = inStep.file;
            // The index page is shown from the file it was written as, whatever the address.
            if (inStep.index && !QUrl::fromLocalFile(file).matches(url, QUrl::RemoveFragment | QUrl::RemoveQuery)) {
                // Without the flag, the load of the file would be examined like any other and
                // enter History a second time.
                StringLoad = true;
                decision.loadFileLater = true;
                return decision;
            }
        }
    }
    myURL = address;
    decision.load = true;
    return decision;
}

void PreviewNavigation::init(const QString& newFile, const QString& title, qint32 id)
{
    file = newFile;
    pageTitle = title;
    PageID = id;
    // A redirect still pending for the earlier page must not wave through the first load of the
    // new one.
    StringLoad = false;
}

void PreviewNavigation::SetPageID(qint32 id, const QString& title)
{
    PageID = id;
    pageTitle = title;
}

// The first take drops the page now shown, the second yields the one before it. From [A, B] it
// returns A and leaves History empty; loading A then appends it again through CancelLoad. A single
// entry is itself returned.
QString PreviewNavigation::Back()
{
    QString target;
    if (!History.isEmpty())
        target = History.takeLast();
    if (!History.isEmpty())
        target = History.takeLast();
    BackBtnEnabled = !History.isEmpty();
    return target;
}

QString PreviewNavigation::BackStatusText() const
{
    if (History.isEmpty())
        return {};
    // Picks the entry Back would return, without taking it out.
    return StatusText(History.size() >= 2 ? History.at(History.size() - 2) : History.last());
}
