/*
 * Shows the colour palette in a small tool window and sends a chosen colour on to the style
 * target. Open and closeEvent record in the preferences whether the palette is in use, while
 * TakeFocus puts it on the screen. Reset renews the shared colours, writes them to the library
 * files folder and has the canvas repaint.
 */
#include "windows/library/ColorPaletteWin.h"

#include "foundation/Constants.h"
#include "foundation/UserPrompts.h"
#include "model/ColorsFile.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/StyleTargetHost.h"
#include "ui/dialogs/ColorPaletteCanvas.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

ColorPaletteWin::ColorPaletteWin(UserPrompts& prompts, StyleTargetHost& target, QWidget* parent)
    : WinCheckWin(QStringLiteral("ColorPaletteWin"), parent)
    , pPrompts(prompts)
    , pTarget(target)
{
    setObjectName(QStringLiteral("ColorPaletteWin"));
    setWindowTitle(QStringLiteral("Color Palette"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The object is destroyed after it closes, so whoever keeps a pointer to it must drop that
    // pointer on Closed.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* central = new QWidget(this);
    pCanvas = new ColorPaletteCanvas(prompts, central);
    pCanvas->setObjectName(QStringLiteral("ColorCanvas"));
    pReset = new QPushButton(QStringLiteral("Reset"), central);
    pReset->setObjectName(QStringLiteral("ResetBtn"));
    pReset->setToolTip(QStringLiteral("Resets colors to defaults"));
    QFont small = pReset->font();
    small.setPointSize(10);
    pReset->setFont(small);
    pReset->setFixedWidth(120);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(4);
    layout->addWidget(pCanvas);
    layout->addWidget(pReset, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setCentralWidget(central);
    // Taken after both children are in the layout, as the hint depends on them.
    setFixedSize(central->sizeHint());

    connect(
        pCanvas, &ColorPaletteCanvas::ColorChoice, this, [this](Color color) { pTarget.ColorFrontSelection(color); });
    connect(pReset, &QPushButton::clicked, this, [this] { ResetBtn_Action(); });
}

void ColorPaletteWin::Open()
{
    AutoSizePosition = true;
    Preferences::SetBooleanValue(PreferenceKeys::kShowColorPalette, true);
}

void ColorPaletteWin::closeEvent(QCloseEvent* event)
{
    Preferences::SetBooleanValue(PreferenceKeys::kShowColorPalette, false);
    Q_EMIT Closed();
    WinCheckWin::closeEvent(event);
}

void ColorPaletteWin::TakeFocus()
{
    show();
    raise();
    activateWindow();
    pCanvas->setFocus(Qt::ActiveWindowFocusReason);
}

// Schedules a repaint; the painting itself follows from the event loop.
void ColorPaletteWin::reload() { pCanvas->update(); }

void ColorPaletteWin::ResetBtn_Action()
{
    // The colours in memory change before the file is written. A failed write is reported but does
    // not undo them, and the canvas repaints either way.
    Constants::InitColors();
    if (const QString problem = ColorsFile::WriteColors(Globals::GetLibraryFilesFolder(), Constants::gColors);
        !problem.isEmpty())
        pPrompts.myAlert(problem, false);
    reload();
}
