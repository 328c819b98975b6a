#pragma once

// The web link dialog: a prompt, the address, "Show in new window" and OK and Cancel. OK is
// enabled for an address that passes the address test; the box only for one that begins
// "http://" or "https://".

#include "ui/LinkDialogsHost.h"
#include "ui/dialogs/ModalTypeWindow.h"

#include <optional>

class QCheckBox;
class QLabel;
class OKCancelCC;
class URLEditField;

class URLAsker final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(URLAsker)
public:
    explicit URLAsker(QWidget* parent = nullptr);

    // Shows the dialog modally; the address as typed and the box's "1" or "0" after OK, none
    // after Cancel.
    std::optional<WebLinkAnswer> init(const QString& url, const QString& prompt, bool newWindow);
    // The address test; it also enables the new-window box.
    bool TestURL(const QString& text);

    URLEditField* ef() const { return pEf; }
    QCheckBox* NewWinCB() const { return pNewWinCB; }
    OKCancelCC* btns() const { return pBtns; }

private:
    void EnableOKBtn();
    void ef_TextChange();
    bool ef_KeyDown(const QString& key);

    QLabel* pST;
    URLEditField* pEf;
    QCheckBox* pNewWinCB;
    OKCancelCC* pBtns;
    std::optional<WebLinkAnswer> pResult;
};
