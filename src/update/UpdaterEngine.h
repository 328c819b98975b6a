#pragma once

// The update check: reads the appcast and offers the first item newer than the running version
// and than the version offered last, in the update window. The Help menu's check runs in manual
// mode and tells what it found; the start-up check runs in automatic mode and shows only an
// offer; with the start-up check off, start-up only records that the application has run.

#include "update/UpdateHTTPSocket.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>

class UserPrompts;

namespace pugi {
class xml_node;
}

// One appcast item, as the update window receives it.
struct UpdateOffer {
    QString version;
    // The release notes' address.
    QString notes;
    QString downloadURL;
    qint32 length = 0;
    QString checksum;
    QString signature;
};

// What the engine needs of the application.
class UpdaterEngineHost {
public:
    virtual ~UpdaterEngineHost() = default;
    virtual UserPrompts& Prompts() = 0;
    // The running version's short text.
    virtual QString ShortVersion() const = 0;
    // Shows the one update window with the offer, bringing it to the front.
    virtual void ShowUpdateWindow(const UpdateOffer& offer) = 0;
};

class UpdaterEngine {
public:
    enum class CheckMode {
        // The user asked: every result is told.
        Manual,
        // Start-up: only an offer shows.
        Automatic,
    };

    // The longest appcast read, and how long a request may stall.
    static constexpr qint64 kMaxFeedBytes = 8 * 1024 * 1024;
    static constexpr int kTimeoutMilliseconds = 30000;
    // How long a whole search may take, however slowly its page comes.
    static constexpr int kDeadlineMilliseconds = 60000;
    // How long a manual search runs before the writer hears that it is still waiting.
    static constexpr int kStillWaitingMilliseconds = 10000;

    explicit UpdaterEngine(UpdaterEngineHost* host = nullptr);
    virtual ~UpdaterEngine();
    UpdaterEngine(const UpdaterEngine&) = delete;
    UpdaterEngine& operator=(const UpdaterEngine&) = delete;

    void SetHost(UpdaterEngineHost* host) { pHost = host; }
    // Ends the search under way; nothing more comes of it.
    void Close() { updatesocket.reset(); }
    // The deadline of later searches, in milliseconds (kDeadlineMilliseconds unless set).
    void SetDeadline(int milliseconds) { pDeadline = milliseconds; }
    // When later manual searches say they are still waiting (kStillWaitingMilliseconds unless set).
    void SetStillWaitingAfter(int milliseconds) { pStillWaiting = milliseconds; }

    // The entry point. The first Init ever on this account never fetches the appcast.
    virtual void Init(const QUrl& appcast, CheckMode mode);
    // The own-feed search: it returns at once; the look-up of the appcast's host (the host alone,
    // without a port) and then the page come through the event loop.
    void SearchUpdate(bool manual);
    // The mode a page is read in; SearchUpdate sets it.
    void SetManually(bool manual) { pManually = manual; }
    // Reads a fetched appcast; the status of its response counts.
    void GotXML(int httpStatus, const QByteArray& content);

    // The state of the last search.
    bool Manually() const { return pManually; }
    bool FoundUpdate() const { return pFoundUpdate; }
    bool FoundCurrentVersion() const { return pFoundCurrentVersion; }
    const UpdateHTTPSocket* Socket() const { return updatesocket.get(); }

    // True when the candidate's digit runs make a newer version than the current's.
    static bool VersionIsNewer(const QString& current, const QString& candidate);
    // The host part of an address: between the first "//" and the next "/".
    static QString findDomainName(const QString& address);
    // The leading decimal number of a text, 0 when it does not begin with one; clamped to 32 bits.
    static qint32 LeadingNumber(const QString& text);

    // Stored values, written to disk at once.
    static QString LoadPrefValue(const QString& key);
    static void SavePrefValue(const QString& key, const QString& value);
    static QString LastUpdateVersion();
    static void SetLastUpdateVersion(const QString& version);
    static bool SecondLaunchFlag();
    static void SetSecondLaunchFlag(bool value);

    // Gives the socket the system's proxy for the address (http_proxy, https_proxy, no_proxy).
    static void SetSocketProxy(UpdateHTTPSocket& socket, const QUrl& url);

    // The texts, in the current language.
    static QString kFailedToFindUpdate();
    static QString kLanguage();
    static QString kNoInternetConnection();
    static QString kYouhavethecurrentversion();
    // A manual search still under way after kStillWaitingMilliseconds; seconds: its deadline.
    static QString kStillWaiting(int seconds);
    // A manual search that reached its deadline, or whose transfer stalled.
    static QString kNoAnswerInTime();

private:
    void Tell(const QString& message) const;
    // The search under way has ended, one way or another: no more word that it is waiting.
    void StopWaiting();
    void TellNetworkError(int code);
    // The manual search's answer when the walk found nothing to offer.
    void TellNothingOffered() const;
    bool WalkXML(const pugi::xml_node& document);
    bool WalkRSS(const pugi::xml_node& rss);
    bool WalkChannel(const pugi::xml_node& channel);
    bool WalkItem(const pugi::xml_node& item);

    UpdaterEngineHost* pHost = nullptr;
    QString URL;
    QString domainName;
    bool pManually = false;
    bool pFoundUpdate = false;
    bool pFoundCurrentVersion = false;
    std::unique_ptr<UpdateHTTPSocket> updatesocket;
    int pDeadline = kDeadlineMilliseconds;
    int pStillWaiting = kStillWaitingMilliseconds;
    QPointer<QTimer> pStillWaitingTimer;
};
