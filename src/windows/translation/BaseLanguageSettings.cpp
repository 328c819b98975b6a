#include "windows/translation/BaseLanguageSettings.h"

#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/translation/LanguagePop.h"

#include <QEvent>
#include <QLabel>

namespace {

constexpr int kPopLeft = 111;
constexpr int kPopWidth = 85;

} // namespace

BaseLanguageSettings::BaseLanguageSettings(QWidget* parent)
    : QWidget(parent)
{
    resize(384, 32);
    setMinimumSize(384, 32);
    pOtherLangFld = new SelectAllEditField(this);
    pOtherLangFld->setGeometry(208, 6, 168, 22);
    pOtherLangFld->setAccessibleName(QStringLiteral("Other base language"));
    pOtherLangFld->installEventFilter(this);
    pPop = new LanguagePop(this);
    pPop->setGeometry(kPopLeft, 8, kPopWidth, 20);
    QFont small = pPop->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    pPop->setFont(small);
    pLabel1 = new QLabel(QStringLiteral("Base language:"), this);
    pLabel1->setGeometry(7, 7, 97, 20);
    pLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pLabel1->setBuddy(pPop);
    setTabOrder(pOtherLangFld, pPop);
    connect(pPop, &QComboBox::currentIndexChanged, this, [this] { BaseLanguagePop_Change(); });
}

void BaseLanguageSettings::init(const BookSettings& book)
{
    const bool chm = IsCHMTarget(book.Target());
    QString language = chm ? book.CHMBaseLanguage : book.baselanguage;
    if (language.isEmpty())
        language = chm ? QStringLiteral("English (United States)") : QStringLiteral("English");
    if (Text::Equals(language, pPop->BaseLanguage))
        return;
    if (chm) {
        pPop->InitMSLocales(language);
        pOtherLangFld->setVisible(false);
        pPop->resize(pOtherLangFld->x() + pOtherLangFld->width() - pPop->x(), pPop->height());
    } else {
        pPop->Init(language);
        pOtherLangFld->setVisible(true);
        pPop->resize(kPopWidth, pPop->height());
        if (pPop->currentText() == u"Other")
            pOtherLangFld->setText(book.baselanguage);
    }
}

void BaseLanguageSettings::BaseLanguagePop_Change()
{
    if (!pPop->isEnabled())
        return;
    if (pPop->ShowsLanguageList() && pPop->currentIndex() == pPop->count() - 1) {
        pOtherLangFld->setEnabled(true);
        if (const BookSettings* book = Book ? Book() : nullptr)
            pOtherLangFld->setText(book->baselanguage);
        pOtherLangFld->SelectAll();
        Q_EMIT BaseLangChange(pOtherLangFld->text());
        return;
    }
    // Emptied before it is disabled, so losing the focus hands nothing on.
    pOtherLangFld->clear();
    pOtherLangFld->setEnabled(false);
    Q_EMIT BaseLangChange(pPop->currentText());
}

bool BaseLanguageSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pOtherLangFld && event->type() == QEvent::FocusOut && !pOtherLangFld->text().isEmpty())
        Q_EMIT BaseLangChange(pOtherLangFld->text().trimmed());
    return QWidget::eventFilter(watched, event);
}
