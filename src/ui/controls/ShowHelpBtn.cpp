/*
 * Dresses the help button the first time it is shown and sends a click to the help host with the
 * topic fields as they stand at that moment.
 */
#include "ui/controls/ShowHelpBtn.h"

#include "ui/MenusHost.h"

ShowHelpBtn::ShowHelpBtn(MenusHost* help, QWidget* parent)
    : QToolButton(parent)
    , pHelp(help)
{
    setAccessibleName(QStringLiteral("Help"));
    setToolTip(QStringLiteral("Help"));
    connect(this, &QToolButton::clicked, this, &ShowHelpBtn::ShowHelp);
}

void ShowHelpBtn::setVisible(bool visible)
{
    if (visible && !pOpened) {
        // Raised before Open goes out, so a handler that shows the button again does not emit it
        // twice.
        pOpened = true;
        Q_EMIT Open();
        // The look is the button's own, whatever the design or the host's handler gave it.
        setText(QStringLiteral("?"));
        QFont bold = font();
        bold.setBold(true);
        setFont(bold);
        setToolButtonStyle(Qt::ToolButtonTextOnly);
        setFixedSize(22, 22);
    }
    QToolButton::setVisible(visible);
}

void ShowHelpBtn::ShowHelp()
{
    if (pHelp != nullptr)
        pHelp->ShowAppHelp(HelpID, AnchorName, WinHelp);
}
