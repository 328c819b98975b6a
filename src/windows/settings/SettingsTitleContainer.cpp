/*
 * Shows the book's title in an edit field and passes changes on under the key "titletext". The
 * field is connected in the constructor, but the handler stays silent until init has filled it.
 */
#include "windows/settings/SettingsTitleContainer.h"

#include "model/BookSettings.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

SettingsTitleContainer::SettingsTitleContainer(QWidget* parent)
    : QWidget(parent)
    , pTitleEF(new QLineEdit(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lbl = new QLabel(QStringLiteral("Title:"), this);
    lbl->setMinimumWidth(120);
    lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(lbl);
    layout->addWidget(pTitleEF, 1);
    lbl->setBuddy(pTitleEF);
    pTitleEF->setToolTip(QStringLiteral("Title for index page"));
    pTitleEF->setAccessibleName(QStringLiteral("Title"));
    connect(pTitleEF, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (inited && HandleSettingsChange)
            HandleSettingsChange(QStringLiteral("titletext"), text);
    });
}

void SettingsTitleContainer::init(const BookSettings* book, const QString& target)
{
    if (book != nullptr) {
        pTitleEF->setText(book->Title());
        type = target;
        pTitleEF->setFocus();
        pTitleEF->selectAll();
    }
    // Set after setText, whose textChanged would otherwise post the stored title as an edit. On a
    // second init it is already true, so a differing title is posted.
    inited = true;
}
