/*
 * Runs the chip canvas as a modal chooser that can hand on several colours before it closes. init
 * blocks in exec(), and meanwhile each ColorChoice goes first to the control held in cntl and then
 * makes the palette host reload. The bounds are put back before the dialog shows and stored in
 * done(), which Done reaches through accept().
 */
#include "ui/dialogs/ColorPickerDlg.h"

#include "ui/ColorPaletteHost.h"
#include "ui/controls/ColorRect.h"
#include "ui/dialogs/ColorPaletteCanvas.h"
#include "ui/dialogs/DialogBounds.h"

#include <QPushButton>
#include <QVBoxLayout>

ColorPickerDlg::ColorPickerDlg(UserPrompts& prompts, ColorPaletteHost* palette, QWidget* parent)
    : ModalTypeWindow(parent)
    , pHost(palette)
{
    // This name is also the key for the stored bounds, as "ColorPickerDlg.ColorPickerDlg"; with
    // another name the saved place is no longer found.
    setObjectName(QStringLiteral("ColorPickerDlg"));
    setWindowTitle(QStringLiteral("Colors"));
    pPalette = new ColorPaletteCanvas(prompts, this);
    pPalette->setObjectName(QStringLiteral("cPalette"));
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    done->setObjectName(QStringLiteral("BevelButton1"));
    done->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(5);
    layout->addWidget(pPalette);
    layout->addWidget(done, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    SetCancelButton(done);

    connect(pPalette, &ColorPaletteCanvas::ColorChoice, this, [this](Color color) { cPalette_ColorChoice(color); });
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
}

void ColorPickerDlg::init(Color color, ColorSettableControl* control)
{
    pPalette->init(color);
    DialogBounds::Restore(this, objectName());
    cntl = control;
    exec();
    // The control is borrowed for one run only; with null here, a later colour choice still
    // reloads the host but reaches no control.
    cntl = nullptr;
}

void ColorPickerDlg::done(int result)
{
    DialogBounds::Store(this, objectName());
    ModalTypeWindow::done(result);
}

void ColorPickerDlg::cPalette_ColorChoice(Color color)
{
    if (cntl != nullptr)
        cntl->HandleColorChoice(color);
    if (pHost != nullptr)
        pHost->ReloadColorPalette();
}
