/*
 * Builds and runs the modal dialog that turns a typed name, width and height into a
 * DefaultHTMLPreviewStyle. init fills the two number fields and blocks in exec(); the OK and
 * Cancel handlers set Result before they end the dialog, and init then returns it. Each edit of a
 * field runs EnableOKBtn again, so OK follows the text. The numbers are not held to a range here:
 * HTMLPreviewWin::AddCustomSize tests them after the dialog has closed.
 */
#include "windows/preview/CustomPreviewSizeWin.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

// The number a field starts with, whatever decimal separator the locale types.
qint32 WholeNumber(const QString& text)
{
    // With a comma as the locale's separator, "640,5" becomes "640.5" before it is read as a
    // number.
    QString number = text.trimmed();
    const QString separator = QLocale().decimalPoint();
    if (separator != u".")
        number.replace(separator, QStringLiteral("."));
    return Utilities::IntegerVal(number);
}

QLabel* MakeLabel(const QString& text, const QRect& frame, Qt::Alignment alignment, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(frame);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

CustomPreviewSizeWin::CustomPreviewSizeWin(UserPrompts& prompts, QWidget* parent)
    : ModalTypeWindow(parent)
    , pPrompts(prompts)
    , pNameFld(new SelectAllEditField(this))
    , pWidthFld(new NumsOnlyEditField(this))
    , pHeightFld(new NumsOnlyEditField(this))
    , pBtns(new OKCancelCC(this))
{
    setObjectName(QStringLiteral("CustomPreviewSizeWin"));
    setWindowTitle(QStringLiteral("Custom Preview Window Default"));
    setMinimumSize(64, 64);
    resize(300, 216);
    auto* nameLbl
        = MakeLabel(QStringLiteral("Name for custom preview window size"), QRect(20, 14, 260, 20), Qt::AlignLeft, this);
    pNameFld->setGeometry(20, 46, 260, 22);
    nameLbl->setBuddy(pNameFld);
    pNameFld->setAccessibleName(QStringLiteral("Name for custom preview window size"));
    auto* widthLbl = MakeLabel(QStringLiteral("Width"), QRect(52, 79, 62, 20), Qt::AlignRight, this);
    pWidthFld->setGeometry(126, 78, 80, 22);
    widthLbl->setBuddy(pWidthFld);
    pWidthFld->setAccessibleName(QStringLiteral("Width"));
    auto* heightLbl = MakeLabel(QStringLiteral("Height"), QRect(45, 112, 69, 20), Qt::AlignRight, this);
    pHeightFld->setGeometry(126, 111, 80, 22);
    heightLbl->setBuddy(pHeightFld);
    pHeightFld->setAccessibleName(QStringLiteral("Height"));
    for (NumsOnlyEditField* field : { pWidthFld, pHeightFld }) {
        field->SetAllowDecimal(true);
        field->SetAllowColons(false);
    }
    pBtns->setGeometry(0, 170, 300, 40);
    SetCancelButton(pBtns->CancelBtn());
    setTabOrder(pNameFld, pWidthFld);
    setTabOrder(pWidthFld, pHeightFld);

    // Characters that cannot stand in a name typed here.
    pNameFld->OnKeyDown = [this](const QString& key) {
        // The length test also keeps out an empty key text, which contains() would report as found
        // in any string.
        if (key.size() != 1 || !QStringLiteral(":\\/.").contains(key))
            return false;
        pPrompts.Beep();
        return true;
    };
    // The casts give the three fields one common pointer type, which the braced list needs.
    for (QLineEdit* field :
        { static_cast<QLineEdit*>(pNameFld), static_cast<QLineEdit*>(pWidthFld), static_cast<QLineEdit*>(pHeightFld) })
        connect(field, &QLineEdit::textChanged, this, &CustomPreviewSizeWin::EnableOKBtn);
    // Result is stored first, because accept() ends exec() and init returns Result straight after.
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        Result = FieldsSize();
        accept();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, [this] {
        Result.reset();
        reject();
    });
}

std::shared_ptr<DefaultHTMLPreviewStyle> CustomPreviewSizeWin::init(int width, int height)
{
    pWidthFld->setText(QString::number(width));
    pHeightFld->setText(QString::number(height));
    // setText emits no change signal when the text is already the same, so the button's state is
    // set here as well.
    EnableOKBtn();
    // Cleared before exec(), so closing by the close box, which runs neither button handler, gives
    // null.
    Result.reset();
    exec();
    return Result;
}

std::shared_ptr<DefaultHTMLPreviewStyle> CustomPreviewSizeWin::FieldsSize() const
{
    return std::make_shared<DefaultHTMLPreviewStyle>(
        pNameFld->text().trimmed(), WholeNumber(pWidthFld->text()), WholeNumber(pHeightFld->text()));
}

void CustomPreviewSizeWin::EnableOKBtn()
{
    // This tests for blanks after trimming and nothing more: a name of spaces turns OK off, a
    // width of 0 leaves it on.
    pBtns->EnableOKBtn(!pNameFld->text().trimmed().isEmpty() && !pWidthFld->text().trimmed().isEmpty()
        && !pHeightFld->text().trimmed().isEmpty());
}
