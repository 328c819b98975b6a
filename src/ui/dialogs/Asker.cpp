#include "ui/dialogs/Asker.h"

#include "ui/dialogs/DialogIconContainer.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

constexpr int kWidth = 364;
constexpr int kHeight = 173;
constexpr int kFieldLeft = 96;
constexpr int kFieldTop = 70;
constexpr int kFieldWidth = 248;

// Each kind of field is made in one place, so that the dialog's field types change here alone.
QLineEdit* MakePlainField(QWidget* parent) { return new QLineEdit(parent); }

QLineEdit* MakeGlossaryField(QWidget* parent) { return new QLineEdit(parent); }

} // namespace

Asker::Asker(QWidget* parent)
    : ModalTypeWindow(parent)
    , pST(new QLabel(this))
    , pEf(MakePlainField(this))
    , pGlossFld(MakeGlossaryField(this))
    , pBtns(new OKCancelCC(this))
{
    setWindowTitle(QCoreApplication::applicationName());
    auto* icon = new DialogIconContainer(this);
    icon->move(0, 0);
    pST->setWordWrap(true);
    pST->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pST->setGeometry(kFieldLeft, 14, kFieldWidth, 44);
    const int fieldHeight = std::max(22, pEf->sizeHint().height());
    pEf->setGeometry(kFieldLeft, kFieldTop, kFieldWidth, fieldHeight);
    pGlossFld->setGeometry(kFieldLeft, kFieldTop, kFieldWidth, fieldHeight);
    pGlossFld->hide();
    setFixedSize(kWidth, kHeight);
    pBtns->setGeometry(0, 126, kWidth, 40);
    SetCancelButton(pBtns->CancelBtn());
    setTabOrder(pEf, pBtns->OKBtn());

    connect(pEf, &QLineEdit::textChanged, this, &Asker::EnableOKBtn);
    connect(pGlossFld, &QLineEdit::textChanged, this, &Asker::EnableOKBtn);
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        if (textFld != nullptr)
            pResult = textFld->text();
        accept();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, &Asker::reject);
    EnableOKBtn();
}

QString Asker::init(const QString& defaultText, const QString& prompt, bool urlTest)
{
    pRules.isURL = urlTest;
    return Run(defaultText, prompt, pEf);
}

QString Asker::NumberInit(const QString& defaultText, const QString& prompt)
{
    SetFilter(QStringLiteral("0123456789") + QLocale().decimalPoint());
    return init(defaultText, prompt, false);
}

QString Asker::GlossaryInit(
    const QString& defaultText, const QString& prompt, const LibraryStore::EntryDict& /*glossary*/)
{
    pEf->hide();
    pGlossFld->show();
    pRules.isURL = false;
    return Run(defaultText, prompt, pGlossFld);
}

void Asker::SetDontAllow(const QString& characters) { pRules.refused = characters; }

void Asker::SetLimitText(qint32 maxLength)
{
    pRules.maxLength = std::max(maxLength, 0);
    const int limit = pRules.maxLength > 0 ? pRules.maxLength : 32767;
    pEf->setMaxLength(limit);
    pGlossFld->setMaxLength(limit);
}

void Asker::SetFilter(const QString& characters)
{
    pRules.allowed = characters;
    if (characters.isEmpty()) {
        pEf->setValidator(nullptr);
        return;
    }
    const QRegularExpression only(u'[' + QRegularExpression::escape(characters) + u"]*");
    pEf->setValidator(new QRegularExpressionValidator(only, pEf));
}

void Asker::SetMeantAsFileName(bool asFileName) { pRules.asFileName = asFileName; }

QString Asker::Run(const QString& defaultText, const QString& prompt, QLineEdit* field)
{
    pST->setText(prompt);
    field->setText(defaultText);
    field->setFocus();
    field->selectAll();
    textFld = field;
    EnableOKBtn();
    exec();
    return pResult;
}

void Asker::EnableOKBtn() { pBtns->EnableOKBtn(pRules.Accepts(TextFld()->text())); }

QLineEdit* Asker::TextFld() const { return textFld != nullptr ? textFld : pEf; }
