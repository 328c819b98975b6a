/*
 * Builds the page at fixed positions and wires each control to the settings host. The three
 * navigation pane boxes share one handler, which posts the value and stores it as a preference,
 * while the sub-index box and its size are posted to the HTML handler and store no preference.
 * init fills the controls from the book, or from the preferences when there is none, and sets
 * inited last. Until then the navigation pane boxes and the size popup stay silent, so that a
 * first fill is not taken for the writer's choice.
 */
#include "windows/settings/CHMContentContainer.h"

#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/controls/SizePopupMenu.h"
#include "windows/settings/SizeRows.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

CHMContentContainer::CHMContentContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
{
    resize(590, 238);
    auto* box = new QGroupBox(QStringLiteral("Search Options"), this);
    box->setGeometry(20, 14, 341, 100);
    pContentsChk = new QCheckBox(QStringLiteral("Table of contents"), box);
    pContentsChk->setGeometry(14, 31, 160, 20);
    pContentsChk->setToolTip(QStringLiteral("Include Table of contents in navigation pane"));
    pFullTextChk = new QCheckBox(QStringLiteral("Full-text search"), box);
    pFullTextChk->setGeometry(14, 63, 140, 20);
    pFullTextChk->setToolTip(QStringLiteral("Include Full-text search in navigation pane"));
    pIndexChk = new QCheckBox(QStringLiteral("Index"), box);
    pIndexChk->setGeometry(169, 63, 80, 20);
    pIndexChk->setToolTip(QStringLiteral("Include Index in navigation pane"));
    pChapterIndexCheck = new QCheckBox(QStringLiteral("Include sub-index on chapter pages"), this);
    pChapterIndexCheck->setGeometry(20, 136, 300, 20);
    pChapterIndexCheck->setToolTip(QStringLiteral("Add chapter indexes after text on chapter pages"));
    pSizeLabel = new QLabel(QStringLiteral("Sub-index page font size:"), this);
    pSizeLabel->setGeometry(34, 168, 169, 22);
    pSizePop = new SizePopupMenu(this);
    pSizePop->setGeometry(208, 168, 80, 22);
    pSizePop->setToolTip(QStringLiteral("Font size for chapter index text"));
    pSizePop->setAccessibleName(QStringLiteral("Sub-index page font size"));
    pSizeLabel->setBuddy(pSizePop);
    // The box starts unticked and emits no toggled signal for that, so the label and popup have to
    // be disabled here.
    SetChapterIndexControls(false);

    struct Search {
        QCheckBox* box;
        const char* key;
        const QString& preference;
    };
    for (const Search& search : { Search { pContentsChk, "HasContents", PreferenceKeys::kCHMHasContents },
             Search { pFullTextChk, "FullSearch", PreferenceKeys::kCHMHasFullTextSearch },
             Search { pIndexChk, "HasIndex", PreferenceKeys::kCHMHasIndex } }) {
        // The handler outlives this loop and its list of rows, so it captures its own copies of
        // the key and the preference name.
        const QString key = QString::fromLatin1(search.key);
        const QString preference = search.preference;
        connect(search.box, &QCheckBox::toggled, this, [this, key, preference](bool on) {
            if (!inited)
                return;
            pHost.HandleSettingsPost(SettingsPosts::Handler::CHMContainer, key, on);
            Preferences::SetBooleanValue(preference, on);
        });
    }
    connect(pChapterIndexCheck, &QCheckBox::toggled, this, [this](bool on) {
        SetChapterIndexControls(on);
        pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, QStringLiteral("SubIndex"), on);
    });
    connect(pSizePop, &QComboBox::currentIndexChanged, this, [this] {
        // Changes made while the popup's own ignore flag is set are not posted either.
        if (!inited || pSizePop->ignore)
            return;
        pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, QStringLiteral("SubIndexFont"),
            Utilities::Val(pSizePop->currentText()));
    });
}

void CHMContentContainer::SetChapterIndexControls(bool enable)
{
    pSizeLabel->setEnabled(enable);
    pSizePop->setEnabled(enable);
}

void CHMContentContainer::init(BookSettings* book)
{
    const qint32 preferred = Preferences::IntegerValue(PreferenceKeys::kWinLSubIndexFontSize, 0);
    // Without a book the three navigation boxes show the preferences, and the sub-index box keeps
    // its state.
    if (book == nullptr) {
        pSizePop->init(preferred, SizeRows::ListWith(preferred, SizePopupMenu::kDefaultList));
        pContentsChk->setChecked(Preferences::BooleanValue(PreferenceKeys::kCHMHasContents, false));
        pFullTextChk->setChecked(Preferences::BooleanValue(PreferenceKeys::kCHMHasFullTextSearch, false));
        pIndexChk->setChecked(Preferences::BooleanValue(PreferenceKeys::kCHMHasIndex, false));
        inited = true;
        return;
    }
    // Zero in the book means it has no size of its own: with a preference of 10, a book size of 0
    // shows 10 and a book size of 12 shows 12.
    const qint32 size = book->CHMSubIndexFontSize == 0 ? preferred : book->CHMSubIndexFontSize;
    pSizePop->init(size, SizeRows::ListWith(size, SizePopupMenu::kDefaultList));
    pChapterIndexCheck->setChecked(book->HasCHMSubindex);
    // setChecked emits nothing when the value stays the same, so a box that was and remains
    // unticked needs this call to bring its label and popup in line.
    SetChapterIndexControls(book->HasCHMSubindex);
    pContentsChk->setChecked(book->HasCHMContents);
    pFullTextChk->setChecked(book->HasCHMFullSearch);
    pIndexChk->setChecked(book->HasCHMIndex);
    inited = true;
}
