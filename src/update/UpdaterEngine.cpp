/*
 * Runs one update search at a time: it fetches the appcast through a socket it owns, parses it,
 * walks rss, channel and item until one item qualifies, and hands that offer to the host. Init
 * leads to SearchUpdate, whose results come back through the event loop into GotXML or
 * TellNetworkError. The manual flag decides whether a search without an offer is told to the user.
 * The version offered last and the mark of an earlier launch are kept in the preferences. The
 * callbacks and the timer are tied to the socket, so replacing or dropping it cancels them
 * together.
 */
#include "update/UpdaterEngine.h"

#include "foundation/UserPrompts.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "update/Logging.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QNetworkProxyFactory>

#include <pugixml.hpp>

#include <limits>

namespace {

// The name of an element without its namespace prefix.
QString LocalName(const pugi::xml_node& node)
{
    const QString name = QString::fromUtf8(node.name());
    const qsizetype colon = name.lastIndexOf(u':');
    return colon < 0 ? name : name.mid(colon + 1);
}

// Prefix and case are ignored, so "x:Item" matches "item"; text, comment and CDATA nodes do not
// match.
bool Named(const pugi::xml_node& node, QStringView name)
{
    return node.type() == pugi::node_element && LocalName(node).compare(name, Qt::CaseInsensitive) == 0;
}

// The first child element of that local name, any case; an empty node when there is none.
pugi::xml_node FindChild(const pugi::xml_node& node, QStringView name)
{
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (Named(child, name))
            return child;
    }
    return {};
}

// The first plain text child's value: a CDATA section is not text.
QString GetTextChild(const pugi::xml_node& node)
{
    // The text comes back untrimmed. An empty node has no children, so the result of FindChild can
    // be passed in unchecked: a missing element reads as an empty string.
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_pcdata)
            return QString::fromUtf8(child.value());
    }
    return {};
}

QString Attribute(const pugi::xml_node& node, const char* name)
{
    // A missing attribute reads as empty text. Unlike element names, the name must match exactly,
    // prefix and case included.
    return QString::fromUtf8(node.attribute(name).value());
}

// The digit runs of a version text, each clamped to 32 bits.
QList<qint32> VersionParts(const QString& text)
{
    // Anything but an ASCII digit ends a run, so "2.10b3" gives 2, 10, 3, and a text without
    // digits gives an empty list.
    QList<qint32> parts;
    bool inRun = false;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            // Clamping at each digit also keeps the 64-bit value from overflowing, however long
            // the run is.
            value = std::min<qint64>(value * 10 + (c.unicode() - u'0'), std::numeric_limits<qint32>::max());
            inRun = true;
        } else if (inRun) {
            parts.append(qint32(value));
            value = 0;
            inRun = false;
        }
    }
    // A run that reaches the end of the text has no separator to close it: the 3 of "2.10b3" is
    // added here.
    if (inRun)
        parts.append(qint32(value));
    return parts;
}

} // namespace

// The host is borrowed and may be null; a search then still sets its flags but shows nothing.
UpdaterEngine::UpdaterEngine(UpdaterEngineHost* host)
    : pHost(host)
{
}

// The socket goes with the engine, and with it the callbacks that captured this, so none of them
// runs on a destroyed engine.
UpdaterEngine::~UpdaterEngine() = default;

QString UpdaterEngine::kFailedToFindUpdate()
{
    // The text is looked up at each call, so it follows the translation loaded at that moment. The
    // last argument is part of the look-up key and has to agree with the translation files.
    return QCoreApplication::translate("UpdaterEngine", "Failed to find an update.", "kFailedToFindUpdate");
}

QString UpdaterEngine::kLanguage() { return QCoreApplication::translate("UpdaterEngine", "?", "kLanguage"); }

QString UpdaterEngine::kNoInternetConnection()
{
    return QCoreApplication::translate("UpdaterEngine", "No Internet connection available.", "kNoInternetConnection");
}

QString UpdaterEngine::kYouhavethecurrentversion()
{
    return QCoreApplication::translate("UpdaterEngine", "You have the current version.", "kYouhavethecurrentversion");
}

QString UpdaterEngine::kStillWaiting(int seconds)
{
    // The count replaces %n and picks the plural form; with the default deadline it is 60000 /
    // 1000 = 60.
    return QCoreApplication::translate("UpdaterEngine",
        "Quillory is still waiting for the update server to answer. It will tell you what it finds, or stop "
        "waiting %n seconds after the check began.",
        "kStillWaiting", seconds);
}

QString UpdaterEngine::kNoAnswerInTime()
{
    return QCoreApplication::translate("UpdaterEngine",
        "Failed to find an update: the update server did not answer in time. Try again later.", "kNoAnswerInTime");
}

void UpdaterEngine::Init(const QUrl& appcast, CheckMode mode)
{
    URL = appcast.toString();
    domainName = findDomainName(URL);
    // Read before it is stored: the first Init ever fetches nothing.
    if (SecondLaunchFlag())
        SearchUpdate(mode == CheckMode::Manual);
    SetSecondLaunchFlag(true);
}

void UpdaterEngine::SearchUpdate(bool manual)
{
    pManually = manual;
    // Forgetting the version offered last lets a manual search offer it again. An automatic search
    // keeps it and so stays quiet about an update already shown.
    if (manual)
        SetLastUpdateVersion(QString());
    const QUrl url(URL);
    if (!UpdateHTTPSocket::IsWebAddress(url)) {
        qCWarning(lcUpdate) << "The appcast's address is not an http or https address:" << URL;
        if (manual)
            Tell(kFailedToFindUpdate());
        return;
    }
    // The previous search's request, if still under way, ends here.
    updatesocket = std::make_unique<UpdateHTTPSocket>();
    updatesocket->SetMaxBytes(kMaxFeedBytes);
    updatesocket->SetTimeout(kTimeoutMilliseconds);
    updatesocket->SetDeadline(pDeadline);
    // This has to come before the look-up decision further down, which reads the proxy back from
    // the socket.
    SetSocketProxy(*updatesocket, url);
    // Queued, so that what the page leads to (a message, another search) runs after the socket's
    // own handling is done.
    QObject::connect(
        updatesocket.get(), &UpdateHTTPSocket::PageReceived, updatesocket.get(),
        [this](const QUrl&, int status, const UpdateHTTPSocket::Headers&, const QByteArray& content) {
            // The timer is stopped before the page is read, so that no waiting message can follow
            // the result.
            StopWaiting();
            GotXML(status, content);
        },
        Qt::QueuedConnection);
    QObject::connect(
        updatesocket.get(), &UpdateHTTPSocket::Error, updatesocket.get(),
        [this](int code) {
            StopWaiting();
            TellNetworkError(code);
        },
        Qt::QueuedConnection);
    // A feed that answers slowly would otherwise leave the writer wondering whether anything
    // happens; a search that ends first says nothing of it.
    if (manual && (pDeadline < 0 || pStillWaiting < pDeadline)) {
        // The socket owns the timer, so a later search or Close removes it too, and the QPointer
        // member then turns null by itself.
        auto* timer = new QTimer(updatesocket.get());
        timer->setSingleShot(true);
        QObject::connect(timer, &QTimer::timeout, updatesocket.get(), [this] {
            if (pManually)
                Tell(kStillWaiting(pDeadline / 1000));
        });
        timer->start(pStillWaiting);
        pStillWaitingTimer = timer;
    }
    // Through a proxy the proxy resolves the name. The look-up runs beside the event loop, so
    // that a slow name server holds nothing up; a later search drops it with its socket.
    if (updatesocket->Proxy().type() != QNetworkProxy::NoProxy) {
        updatesocket->Get(url);
        return;
    }
    // The addresses found serve only as a test that the name resolves; Get receives the whole URL
    // again. The socket is the context object, so this callback runs only while the socket that
    // started the look-up is still the current one.
    QHostInfo::lookupHost(url.host(), updatesocket.get(), [this, url](const QHostInfo& info) {
        if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
            StopWaiting();
            if (pManually)
                Tell(kNoInternetConnection());
            return;
        }
        updatesocket->Get(url);
    });
}

void UpdaterEngine::GotXML(int httpStatus, const QByteArray& content)
{
    // Both flags are cleared before the first early return; otherwise a failed fetch would be
    // answered with the result of an earlier page.
    pFoundUpdate = false;
    pFoundCurrentVersion = false;
    // The socket reports a body that broke its limit as one byte over it, so the size test is what
    // keeps a cut-off feed from being parsed.
    if (httpStatus < 200 || httpStatus > 299 || content.isEmpty() || content.size() > kMaxFeedBytes) {
        qCDebug(lcUpdate) << "UpdaterEngine: no appcast, status" << httpStatus << "size" << content.size();
        TellNothingOffered();
        return;
    }
    // The nodes passed down the walk are only handles into this document, which therefore has to
    // outlive it.
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(content.constData(), size_t(content.size()));
    if (!parsed) {
        qCDebug(lcUpdate).noquote() << QStringLiteral("UpdaterEngine: Exception ")
                + QString::fromUtf8(parsed.description());
        TellNothingOffered();
        return;
    }
    if (WalkXML(document)) {
        qCDebug(lcUpdate) << "UpdaterEngine: Return";
        return;
    }
    TellNothingOffered();
}

void UpdaterEngine::TellNothingOffered() const
{
    // The current version is reported only if the walk met an item with exactly the running
    // version; a bad status, a parse error or a feed without a match is told as a failure.
    if (pManually && !pFoundUpdate)
        Tell(pFoundCurrentVersion ? kYouhavethecurrentversion() : kFailedToFindUpdate());
}

bool UpdaterEngine::WalkXML(const pugi::xml_node& document)
{
    // True from any level of the walk means that an offer was made, and it ends the loops of all
    // levels above.
    for (pugi::xml_node child = document.first_child(); child; child = child.next_sibling()) {
        if (Named(child, u"rss") && WalkRSS(child))
            return true;
    }
    return false;
}

bool UpdaterEngine::WalkRSS(const pugi::xml_node& rss)
{
    for (pugi::xml_node child = rss.first_child(); child; child = child.next_sibling()) {
        if (Named(child, u"channel") && WalkChannel(child))
            return true;
    }
    return false;
}

bool UpdaterEngine::WalkChannel(const pugi::xml_node& channel)
{
    const QString language = GetTextChild(FindChild(channel, u"language"));
    qCDebug(lcUpdate).noquote() << QStringLiteral("Language: ") + language;
    // The wanted language is itself a translated text. The items of a channel in another language
    // are not looked at, so they cannot set the current-version flag either.
    if (language.compare(kLanguage(), Qt::CaseInsensitive) != 0)
        return false;
    for (pugi::xml_node child = channel.first_child(); child; child = child.next_sibling()) {
        if (Named(child, u"item") && WalkItem(child))
            return true;
    }
    return false;
}

bool UpdaterEngine::WalkItem(const pugi::xml_node& item)
{
    const pugi::xml_node enclosure = FindChild(item, u"enclosure");
    if (!enclosure)
        return false;
    UpdateOffer offer;
    offer.notes = GetTextChild(FindChild(item, u"description"));
    offer.version = Attribute(enclosure, "sparkle:version");
    offer.downloadURL = Attribute(enclosure, "urlWin32");
    const QString length = Attribute(enclosure, "lengthWin32");
    offer.length = LeadingNumber(length);
    offer.checksum = Attribute(enclosure, "MD5Win32");
    offer.signature = Attribute(enclosure, "sparkle:dsaSignature");
    const QString myVersion = pHost != nullptr ? pHost->ShortVersion() : QString();
    qCDebug(lcUpdate).noquote() << QStringLiteral("New Version: ") + offer.version
            + QStringLiteral(", LastUpdateVersion: ") + LastUpdateVersion() + QStringLiteral(", My Version: ")
            + myVersion;
    qCDebug(lcUpdate).noquote() << QStringLiteral("URL: ") + offer.downloadURL;
    qCDebug(lcUpdate).noquote() << QStringLiteral("length: ") + length;
    qCDebug(lcUpdate).noquote() << QStringLiteral("checksum: ") + offer.checksum;
    // The walk goes on after a match, so a newer item further down can still be offered.
    if (myVersion.compare(offer.version, Qt::CaseInsensitive) == 0) {
        pFoundCurrentVersion = true;
        qCDebug(lcUpdate) << "Versions are the same.";
        return false;
    }
    // The item must beat both versions. With 2.0 running and 2.1 offered last, an item 2.1 passes
    // the first test and fails the second; once a manual search has emptied the stored version, it
    // passes both. The first item to pass wins, even if a later one is higher.
    if (!VersionIsNewer(myVersion, offer.version) || !VersionIsNewer(LastUpdateVersion(), offer.version))
        return false;
    // An installer the window could not fetch is no offer.
    if (!UpdateHTTPSocket::IsWebAddress(QUrl(offer.downloadURL, QUrl::StrictMode))) {
        qCWarning(lcUpdate).noquote() << QStringLiteral(
                                             "An appcast item's installer is not at an http or https address: ")
                + offer.downloadURL;
        return false;
    }
    qCDebug(lcUpdate) << "Newer Version Available - showing updater.";
    pFoundUpdate = true;
    SetLastUpdateVersion(offer.version);
    if (pHost != nullptr)
        pHost->ShowUpdateWindow(offer);
    return true;
}

bool UpdaterEngine::VersionIsNewer(const QString& current, const QString& candidate)
{
    QList<qint32> currentParts = VersionParts(current);
    QList<qint32> candidateParts = VersionParts(candidate);
    const qsizetype c = currentParts.size();
    const qsizetype n = candidateParts.size();
    const qsizetype count = std::max(c, n);
    // Padding with zeros lets texts of different length be compared part by part: 2 against 2.0.1
    // becomes 2.0.0 against 2.0.1.
    currentParts.resize(count, 0);
    candidateParts.resize(count, 0);
    for (qsizetype i = 0; i < count; ++i) {
        if (currentParts.at(i) != candidateParts.at(i))
            return candidateParts.at(i) > currentParts.at(i);
    }
    // With all parts equal, the longer text wins: 2.0.0 is newer than 2.0, but not the other way
    // round. An empty current version loses to any candidate with a digit, even "0".
    return n > c;
}

QString UpdaterEngine::findDomainName(const QString& address)
{
    const qsizetype slashes = address.indexOf(QStringLiteral("//"));
    if (slashes < 0)
        return {};
    // A port stays in the result: "//host:80/feed" gives start 2, end 9 and "host:80".
    const qsizetype start = slashes + 2;
    const qsizetype end = address.indexOf(u'/', start);
    return end < 0 ? address.mid(start) : address.mid(start, end - start);
}

qint32 UpdaterEngine::LeadingNumber(const QString& text)
{
    // Leading spaces are not skipped, so " 12" gives 0, while "-12 MB" gives -12.
    qsizetype i = 0;
    const bool negative = !text.isEmpty() && text.at(0) == u'-';
    if (negative || (!text.isEmpty() && text.at(0) == u'+'))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9'; ++i)
        value = std::min<qint64>(value * 10 + (text.at(i).unicode() - u'0'), std::numeric_limits<qint32>::max());
    return qint32(negative ? -value : value);
}

void UpdaterEngine::StopWaiting()
{
    // The pointer is null after an automatic search or once the socket is gone; stopping a timer
    // that has already fired does nothing.
    if (pStillWaitingTimer != nullptr)
        pStillWaitingTimer->stop();
}

void UpdaterEngine::TellNetworkError(int code)
{
    qCDebug(lcUpdate) << "UpdaterEngine: network error" << code;
    if (!pManually)
        return;
    // An aborted transfer arrives as a cancelled operation, so both codes count as a timeout.
    // Other codes, kNoPage among them, get the general failure text.
    const bool timedOut
        = code == int(QNetworkReply::TimeoutError) || code == int(QNetworkReply::OperationCanceledError);
    Tell(timedOut ? kNoAnswerInTime() : kFailedToFindUpdate());
}

void UpdaterEngine::Tell(const QString& message) const
{
    if (pHost != nullptr)
        pHost->Prompts().myAlert(message, false);
}

QString UpdaterEngine::LoadPrefValue(const QString& key)
{
    // A missing key and a stored empty text look the same to callers, so a launch flag never
    // stored reads as false.
    return Preferences::HasKey(key) ? Preferences::StringValue(key, QString()) : QString();
}

void UpdaterEngine::SavePrefValue(const QString& key, const QString& value)
{
    Preferences::SetStringValue(key, value);
    Preferences::Save();
}

QString UpdaterEngine::LastUpdateVersion() { return LoadPrefValue(PreferenceKeys::kLastUpdateVersion); }

void UpdaterEngine::SetLastUpdateVersion(const QString& version)
{
    SavePrefValue(PreferenceKeys::kLastUpdateVersion, version);
}

bool UpdaterEngine::SecondLaunchFlag()
{
    return LoadPrefValue(PreferenceKeys::kSecondLaunchFlag).compare(u"true", Qt::CaseInsensitive) == 0;
}

void UpdaterEngine::SetSecondLaunchFlag(bool value)
{
    SavePrefValue(PreferenceKeys::kSecondLaunchFlag, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void UpdaterEngine::SetSocketProxy(UpdateHTTPSocket& socket, const QUrl& url)
{
    // The system may name several proxies in order of preference; only the first is used, and no
    // other is tried if it fails.
    const QList<QNetworkProxy> proxies = QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(url));
    socket.SetProxy(proxies.isEmpty() ? QNetworkProxy(QNetworkProxy::NoProxy) : proxies.first());
}
