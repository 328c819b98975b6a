#pragma once

// The "?" button that opens a topic of the application's own help. Its window only names the
// topic, in its handler of Open; the click goes to the help host it was made with.

#include <QToolButton>

class MenusHost;

class ShowHelpBtn : public QToolButton {
    Q_OBJECT
public:
    // Without a host the click shows nothing.
    explicit ShowHelpBtn(MenusHost* help, QWidget* parent = nullptr);

    // A page of the help book; empty or "0" stands for its front page.
    QString HelpID;
    QString AnchorName;
    // Passed on to the help unchanged.
    QString WinHelp;

Q_SIGNALS:
    // Once, when the button opens, before it fixes its look.
    void Open();

protected:
    void setVisible(bool visible) override;

private:
    void ShowHelp();

    MenusHost* pHelp;
    bool pOpened = false;
};
