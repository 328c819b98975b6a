#include "ui/controls/FontAndSizeCC.h"

#include "ui/DocumentFontsHost.h"
#include "ui/controls/FontPopupMenu.h"
#include "ui/controls/SizePopupMenu.h"

#include <QEvent>
#include <QHBoxLayout>

FontAndSizeCC::FontAndSizeCC(DocumentFontsHost* fonts, QWidget* parent)
    : QWidget(parent)
    , pFonts(fonts)
{
    pFont = new FontPopupMenu(this);
    pFont->setObjectName(QStringLiteral("FontPop"));
    pFont->setMinimumContentsLength(18);
    pSize = new SizePopupMenu(this);
    pSize->setObjectName(QStringLiteral("SizePop"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 6, 20, 6);
    layout->setSpacing(12);
    layout->addWidget(pFont, 1);
    layout->addWidget(pSize);

    connect(pFont, &QComboBox::currentIndexChanged, this, [this](int row) {
        if (inited && row >= 0)
            Q_EMIT FontChange(pFont->itemText(row));
    });
    connect(pSize, &QComboBox::currentIndexChanged, this, [this](int row) {
        // The popup's own filling is no choice of the writer's.
        if (!pSize->ignore && row >= 0)
            Q_EMIT SizeChange(pSize->itemText(row));
    });
}

void FontAndSizeCC::init(const QString& fontName, qint32 size)
{
    pFont->init(fontName, pFonts != nullptr ? pFonts->DocumentFonts() : QStringList(), true);
    pSize->init(size, QString());
    // The size popup's own selection reaches the host as a choice does; the font's does not.
    if (pSize->currentIndex() >= 0)
        Q_EMIT SizeChange(pSize->currentText());
    inited = true;
    // A control never shown (its tab was not opened) still reports its font when the window closes.
    WatchWindow();
}

void FontAndSizeCC::SetFont(const QString& fontName) { pFont->SetFont(fontName); }

void FontAndSizeCC::SetSize(qint32 size) { pSize->SetSize(size); }

void FontAndSizeCC::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    WatchWindow();
}

void FontAndSizeCC::WatchWindow()
{
    if (window() == pWatchedWindow || window() == this)
        return;
    if (pWatchedWindow != nullptr)
        pWatchedWindow->removeEventFilter(this);
    pWatchedWindow = window();
    pWatchedWindow->installEventFilter(this);
}

bool FontAndSizeCC::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pWatchedWindow && event->type() == QEvent::Close && pFont->isEnabled())
        Q_EMIT FontChange(pFont->currentText());
    return QWidget::eventFilter(watched, event);
}
