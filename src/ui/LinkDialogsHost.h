#pragma once

// The dialogs a page editor's link commands ask through: the page id, the web address and the
// help viewer search. The application opens the link windows for them; tests answer from a
// script.

#include <QString>

#include <optional>

// The web link dialog's answer: the address as typed, and "1" or "0" for its new-window box.
struct WebLinkAnswer {
    QString url;
    QString newWindow;
};

class LinkDialogsHost {
public:
    virtual ~LinkDialogsHost() = default;
    // A page id, only digits and the minus sign typed; empty on cancel.
    virtual QString AskID(const QString& prompt) = 0;
    // The web link dialog; none on cancel.
    virtual std::optional<WebLinkAnswer> AskWebLink(const QString& url, const QString& prompt, bool newWindow) = 0;
    // The help viewer search dialog: "Search Link: " and the phrase, with "=" and a help book ID
    // when one was given; empty on cancel. existing is the link's stored target or an earlier
    // answer.
    virtual QString AskHelpViewerLink(const QString& existing) = 0;
};
