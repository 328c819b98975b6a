/*
 * Asks for one line of text in a modal dialog. The constructor lays a plain and a glossary field
 * on the same spot; each entry point settles the URL rule, then Run fills the field in use, makes
 * it textFld and waits in exec for OK or Cancel. Text changes lead to EnableOKBtn, which puts that
 * field's text to the rules, and OK copies the text into pResult before the dialog closes.
 */
#include "ui/dialogs/Asker.h"

#include "ui/dialogs/DialogIconContainer.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/PlaceholderAwareGlossaryEditField.h"
#include "ui/fields/SelectAllEditField.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>

namespace {

constexpr int kAskerWidth = 364;
constexpr int kAskerHeight = 173;
constexpr int kFieldLeft = 96;
constexpr int kFieldTop = 70;
constexpr int kFieldWidth = 248;

// Each kind of field is made in one place, so that the dialog's field types change here alone.
SelectAllEditField* MakePlainField(QWidget* parent) { return new SelectAllEditField(parent); }

PlaceholderAwareGlossaryEditField* MakeGlossaryField(QWidget* parent)
{
    return new PlaceholderAwareGlossaryEditField(parent);
}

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
    setFixedSize(kAskerWidth, kAskerHeight);
    pBtns->setGeometry(0, 126, kAskerWidth, 40);
    SetCancelButton(pBtns->CancelBtn());
    setTabOrder(pEf, pBtns->OKBtn());

    connect(pEf, &SelectAllEditField::TextChange, this, &Asker::EnableOKBtn);
    connect(pGlossFld, &SelectAllEditField::TextChange, this, &Asker::EnableOKBtn);
    connect(pBtns, &OKCancelCC::HandleOKPress, this, [this] {
        if (textFld != nullptr)
            pResult = textFld->text();
        accept();
    });
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, &Asker::reject);
    // No entry point has run yet, so TextFld falls back to the plain field here.
    EnableOKBtn();
}

QString Asker::init(const QString& defaultText, const QString& prompt, bool urlTest)
{
    pRules.isURL = urlTest;
    return Run(defaultText, prompt, pEf);
}

QString Asker::NumberInit(const QString& defaultText, const QString& prompt)
{
    // In a locale with a decimal comma the filter is "0123456789,". It binds the plain field, the
    // one init runs with.
    SetFilter(QStringLiteral("0123456789") + QLocale().decimalPoint());
    return init(defaultText, prompt, false);
}

QString Asker::GlossaryInit(const QString& defaultText, const QString& prompt, const LibraryStore::EntryDict& glossary,
    const LibraryStore::EntryDict* placeholders)
{
    pEf->hide();
    pGlossFld->show();
    // The field is handed a pointer to the caller's dictionary, so the glossary has to live until
    // Run returns.
    pGlossFld->init(&glossary);
    pGlossFld->SetPlaceholders(placeholders);
    // Run tests the default text at once, so the rule is settled first; asFileName stays as the
    // caller set it.
    pRules.isURL = false;
    const QString answer = Run(defaultText, prompt, pGlossFld);
    // The libraries may end with this call; the field must not keep them.
    pGlossFld->init(static_cast<const LibraryStore::EntryDict*>(nullptr));
    pGlossFld->SetPlaceholders(nullptr);
    return answer;
}

void Asker::SetDontAllow(const QString& characters)
{
    pEf->SetDontAllow(characters);
    pGlossFld->SetDontAllow(characters);
}

void Asker::SetLimitText(qint32 maxLength)
{
    // Set through the fields' own class: their limit binds typed keys and leaves pastes whole.
    const int limit = std::max(maxLength, 0);
    pEf->setMaxLength(limit);
    pGlossFld->setMaxLength(limit);
}

void Asker::SetFilter(const QString& characters) { pEf->SetFilter(characters); }

void Asker::SetMeantAsFileName(bool asFileName) { pRules.asFileName = asFileName; }

QString Asker::Run(const QString& defaultText, const QString& prompt, UndoableEditfield* field)
{
    pST->setText(prompt);
    // The prompt names the field for screen readers.
    pST->setBuddy(field);
    field->setText(defaultText);
    field->setFocus();
    field->selectAll();
    textFld = field;
    // During setText textFld was not yet set, so a change reported then would be judged on the
    // plain field; this call judges the field in use.
    EnableOKBtn();
    exec();
    // Only OK writes pResult, so Cancel returns the empty string of a fresh dialog.
    return pResult;
}

void Asker::EnableOKBtn() { pBtns->EnableOKBtn(pRules.Accepts(TextFld()->text())); }

UndoableEditfield* Asker::TextFld() const { return textFld != nullptr ? textFld : pEf; }
