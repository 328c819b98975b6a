/*
 * Shows one message in a small window that is placed once and then updated in place.
 */
#include "windows/reports/StatusWin.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

StatusWin::StatusWin(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("StatusWin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Status"));
    setFixedSize(194, 68);
    pLabel = new QLabel(this);
    pLabel->setObjectName(QStringLiteral("st"));
    pLabel->setWordWrap(true);
    pLabel->setTextFormat(Qt::PlainText);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont small = pLabel->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    pLabel->setFont(small);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 8, 7);
    layout->addWidget(pLabel);
}

void StatusWin::init(const QString& message)
{
    pLabel->setText(message);
    // Later messages leave the window where the user may have moved it.
    if (!pPlaced) {
        const QWidget* front = QApplication::activeWindow();
        const QScreen* screen = front != nullptr ? front->screen() : QGuiApplication::primaryScreen();
        // On a free area of 1920 by 1080 from 0,0 the centre 959,539 less the window's own 96,33
        // puts it at 863,506.
        if (screen != nullptr)
            move(screen->availableGeometry().center() - rect().center());
        pPlaced = true;
    }
    show();
    // Paints at once, as a long step on this thread would hold up the event loop.
    repaint();
}
