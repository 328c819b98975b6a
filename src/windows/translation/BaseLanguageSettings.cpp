/*
 * Lets the writer choose a book's base language from a popup, with a text field beside it for a
 * language not in the list. init fills the popup from the book, with locale names for a CHM target
 * and languages otherwise. Each choice, and the field's text when it loses the focus, goes out
 * through BaseLangChange; nothing here writes to the book.
 */
#include "windows/translation/BaseLanguageSettings.h"

#include "foundation/TextHelpers.h"
#include "model/BookSettings.h"
#include "ui/fields/SelectAllEditField.h"
#include "windows/translation/LanguagePop.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// The popup's widths: beside the field for the language list, in the field's place as well for
// the locale names.
constexpr int kPopWidth = 85;
constexpr int kWidePopWidth = 265;

} // namespace

BaseLanguageSettings::BaseLanguageSettings(QWidget* parent)
    : QWidget(parent)
{
    // Label, popup and field in a row; the field takes what the host's slot leaves.
    pLabel1 = new QLabel(QStringLiteral("Base language:"), this);
    pLabel1->setMinimumWidth(97);
    pLabel1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pPop = new LanguagePop(this);
    pPop->setFixedWidth(kPopWidth);
    QFont small = pPop->font();
    small.setPointSizeF(small.pointSizeF() - 1);
    pPop->setFont(small);
    pLabel1->setBuddy(pPop);
    pOtherLangFld = new SelectAllEditField(this);
    pOtherLangFld->setMinimumWidth(50);
    pOtherLangFld->setAccessibleName(QStringLiteral("Other base language"));
    pOtherLangFld->installEventFilter(this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(7);
    row->addWidget(pLabel1);
    row->addWidget(pPop);
    row->addWidget(pOtherLangFld, 1);
    row->addStretch(0);
    setTabOrder(pOtherLangFld, pPop);
    connect(pPop, &QComboBox::currentIndexChanged, this, [this] { BaseLanguagePop_Change(); });
}

void BaseLanguageSettings::init(const BookSettings& book)
{
    // CHM books keep their base language in a member of their own, with a default in the form of a
    // locale name.
    const bool chm = IsCHMTarget(book.Target());
    QString language = chm ? book.CHMBaseLanguage : book.baselanguage;
    if (language.isEmpty())
        language = chm ? QStringLiteral("English (United States)") : QStringLiteral("English");
    // The popup already stands on this language, so it is not rebuilt.
    if (Text::Equals(language, pPop->BaseLanguage))
        return;
    if (chm) {
        pPop->InitMSLocales(language);
        pOtherLangFld->setVisible(false);
        pPop->setFixedWidth(kWidePopWidth);
    } else {
        pPop->Init(language);
        pOtherLangFld->setVisible(true);
        pPop->setFixedWidth(kPopWidth);
        if (pPop->currentText() == u"Other")
            pOtherLangFld->setText(book.baselanguage);
    }
}

void BaseLanguageSettings::BaseLanguagePop_Change()
{
    // A disabled popup reports no change.
    if (!pPop->isEnabled())
        return;
    // The last entry of the language list is the one for another language: with 10 entries, index
    // 9. In the locale list the last entry is an ordinary locale, hence the first test.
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
    // The text goes out trimmed, and an empty field sends nothing. The event is then passed on, so
    // the field still handles its loss of focus.
    if (watched == pOtherLangFld && event->type() == QEvent::FocusOut && !pOtherLangFld->text().isEmpty())
        Q_EMIT BaseLangChange(pOtherLangFld->text().trimmed());
    return QWidget::eventFilter(watched, event);
}
