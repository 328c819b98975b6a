/*
 * Asks for a web address in a modal dialog and hands back the typed text with the state of the
 * check box. init fills the controls and blocks in exec; the OK handler stores the answer before
 * it accepts, and init returns it once the dialog has closed. A change of the text goes through
 * ef_TextChange, which sets both the OK button and the check box, while opening applies a looser
 * rule to OK.
 */
#include "windows/links/URLAsker.h"

#include "foundation/TextHelpers.h"
#include "foundation/Utilities.h"
#include "ui/dialogs/AskerRules.h"
#include "ui/dialogs/DialogIconContainer.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/KeyCodes.h"
#include "ui/fields/URLEditField.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

URLAsker::URLAsker(QWidget* parent)
    : ModalTypeWindow(parent)
    , pST(new QLabel(this))
    , pEf(new URLEditField(this))
    , pNewWinCB(new QCheckBox(QStringLiteral("Show in new window"), this))
    , pBtns(new OKCancelCC(this))
{
    setObjectName(QStringLiteral("URLAsker"));
    setWindowTitle(QStringLiteral("Web link URL"));
    setFixedSize(364, 219);
    auto* icon = new DialogIconContainer(this);
    icon->move(0, 0);
    pST->setObjectName(QStringLiteral("ST"));
    pST->setWordWrap(true);
    pST->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pST->setGeometry(96, 14, 248, 44);
    pST->setBuddy(pEf);
    pEf->setObjectName(QStringLiteral("ef"));
    pEf->setGeometry(96, 70, 248, 59);
    pEf->setAccessibleName(QStringLiteral("Web link URL"));
    pNewWinCB->setObjectName(QStringLiteral("NewWinCB"));
    pNewWinCB->setGeometry(20, 140, 180, 20);
    pNewWinCB->setEnabled(false);
    pBtns->setGeometry(0, 172, 364, 40);
    SetCancelButton(pBtns->CancelBtn());
    setTabOrder(pEf, pBtns->CancelBtn());
    setTabOrder(pBtns->CancelBtn(), pBtns->OKBtn());
    setTabOrder(pBtns->OKBtn(), pNewWinCB);

    connect(pEf, &URLEditField::TextChange, this, &URLAsker::ef_TextChange);
    pEf->OnKeyDown = [this](const QString& key) { return ef_KeyDown(key); };
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        pResult = WebLinkAnswer { pEf->text(), Utilities::BoolToString(pNewWinCB->isChecked()) };
        accept();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, &URLAsker::reject);
}

std::optional<WebLinkAnswer> URLAsker::init(const QString& url, const QString& prompt, bool newWindow)
{
    pST->setText(prompt);
    pEf->setText(url);
    // Called for the check box, which the address enables or disables; the OK state it sets is
    // replaced by EnableOKBtn below.
    ef_TextChange();
    pNewWinCB->setChecked(newWindow);
    pEf->setFocus();
    pEf->SelectAll();
    // At open only emptiness counts: a stored address that fails the test can still be kept.
    EnableOKBtn();
    // Drops the answer of an earlier run, so that leaving without OK returns none.
    pResult.reset();
    exec();
    return pResult;
}

bool URLAsker::TestURL(const QString& text)
{
    pNewWinCB->setEnabled(
        Text::StartsWith(text, QStringLiteral("http://")) || Text::StartsWith(text, QStringLiteral("https://")));
    // The leading :: picks the free function; without it this method would call itself without
    // end.
    return ::TestURL(text);
}

// Leaves out the address test that ef_TextChange applies, but a text that is empty or that
// FindRepeatedScheme flags still keeps OK off.
void URLAsker::EnableOKBtn()
{
    const QString text = pEf->text();
    pBtns->EnableOKBtn(!text.isEmpty() && !FindRepeatedScheme(text));
}

bool URLAsker::ef_KeyDown(const QString& key)
{
    // Return and Enter press OK; no line break goes into the address.
    const int code = KeyCodes::Code(key);
    if (code != KeyCodes::kReturn && code != KeyCodes::kEnter)
        return false;
    // click() does nothing on a disabled button, so Return cannot accept an address that OK
    // refuses; the key is used up either way.
    pBtns->OKBtn()->click();
    return true;
}

void URLAsker::ef_TextChange()
{
    const QString text = pEf->text();
    pBtns->EnableOKBtn(TestURL(text) && !text.isEmpty());
}
