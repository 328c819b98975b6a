/*
 * Shows the stored properties of one placed image in a small read-only tool window. Instance makes
 * the window on demand and remembers it in a guarded pointer, while Current only looks it up.
 * Closing deletes the window and so empties that pointer, and the next Instance builds a new one.
 * Showing is left to init, which fills the fields and picks one of two heights.
 */
#include "windows/images/ImageInfoFloater.h"

#include "foundation/Utilities.h"
#include "ui/FontFamilies.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

// QPointer turns null by itself when the widget is destroyed, whether by closing or with its
// parent, so callers never get a dangling floater.
QPointer<ImageInfoFloater>& Open()
{
    static QPointer<ImageInfoFloater> floater;
    return floater;
}

QLabel* RowLabel(const QString& text, QWidget* parent, int top)
{
    auto* label = new QLabel(text, parent);
    QFont font = FontFamilies::SmallSystem();
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(20, top, 75, 20);
    return label;
}

QLineEdit* Field(const QString& name, QWidget* parent, int top, QLabel* label)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    field->setFont(FontFamilies::SmallSystem());
    field->setGeometry(107, top, 318, 22);
    // Drops the colon for screen readers: "Size:" is announced as "Size".
    field->setAccessibleName(label->text().chopped(1));
    label->setBuddy(field);
    return field;
}

} // namespace

ImageInfoFloater::ImageInfoFloater(QWidget* parent)
    : QWidget(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("ImageInfoFloater"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Image Properties"));
    pNameFld = Field(QStringLiteral("nameFld"), this, 12, RowLabel(QStringLiteral("Image name:"), this, 14));
    pSizeFld = Field(QStringLiteral("sizeFld"), this, 44, RowLabel(QStringLiteral("Size:"), this, 46));
    pAltFld = Field(QStringLiteral("altFld"), this, 78, RowLabel(QStringLiteral("Alt tag:"), this, 80));
    pTitleFld = Field(QStringLiteral("titleFld"), this, 110, RowLabel(QStringLiteral("Title tag:"), this, 112));
    pCaptionLbl = RowLabel(QStringLiteral("Caption:"), this, 144);
    pCaptionLbl->setObjectName(QStringLiteral("captionLbl"));
    pCaptionFld = new QPlainTextEdit(this);
    pCaptionFld->setObjectName(QStringLiteral("CaptionFld"));
    pCaptionFld->setAccessibleName(QStringLiteral("Caption"));
    pCaptionFld->setReadOnly(true);
    pCaptionFld->setFont(FontFamilies::SmallSystem());
    pCaptionFld->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pCaptionFld->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pCaptionFld->setGeometry(107, 142, 318, 115);
    pCaptionLbl->setBuddy(pCaptionFld);
    pCaptionLbl->hide();
    pCaptionFld->hide();
    setFixedSize(kWidth, kMinHeight);
}

ImageInfoFloater* ImageInfoFloater::Instance(QWidget* parent)
{
    // The parent counts only when a floater is made; an open one is returned with the parent it
    // already has.
    if (Open().isNull())
        Open() = new ImageInfoFloater(parent);
    return Open().data();
}

ImageInfoFloater* ImageInfoFloater::Current() { return Open().data(); }

QString ImageInfoFloater::SizeText(const ImageRef& image)
{
    // A single unknown side hides both: 640 by 0 gives an empty text.
    if (image.Width <= 0 || image.Height <= 0)
        return {};
    return QStringLiteral("W: ") + Utilities::FormatAsInteger(image.Width) + QStringLiteral("  H: ")
        + Utilities::FormatAsInteger(image.Height);
}

void ImageInfoFloater::init(const ImageRef* image, int left, int top)
{
    if (image == nullptr) {
        for (QLineEdit* field : { pNameFld, pSizeFld, pAltFld, pTitleFld })
            field->clear();
        pCaptionFld->clear();
        return;
    }
    pNameFld->setText(image->ImageName);
    pSizeFld->setText(SizeText(*image));
    pAltFld->setText(image->Alt);
    pAltFld->setToolTip(image->Alt);
    pTitleFld->setText(image->Title);
    pTitleFld->setToolTip(image->Title);
    const bool caption = !image->Caption.isEmpty();
    if (caption) {
        pCaptionFld->setPlainText(image->Caption);
        pCaptionFld->setToolTip(image->Caption);
    }
    pCaptionFld->setVisible(caption);
    pCaptionLbl->setVisible(caption);
    // The height follows the caption: without one the title field ends at 110 + 22 = 132 in a
    // window of 152, with one the caption box ends at 142 + 115 = 257 in a window of 277, 20
    // pixels of margin either way.
    setFixedSize(kWidth, caption ? kMaxHeight : kMinHeight);
    // Each coordinate is judged alone: left 0 and top 300 keep the present x and move the window
    // to y 300.
    move(left > 0 ? left : x(), top > 0 ? top : y());
    show();
    raise();
}
