/*
 * Builds a page of fixed-position controls for navigation links, loads them from the book and
 * posts changes to the host. A text field is posted only while the check box that governs it is
 * ticked. EnableTexts and SetUpLevelControls keep the enabled states in step with the boxes: the
 * first serves the page, chapter and print texts, the second the up-level group. init sets inited
 * at its end, and the handlers post nothing before that.
 */
#include "windows/settings/PageNavigationContainer.h"

#include "model/BookSettings.h"
#include "ui/controls/SizePopupMenu.h"
#include "windows/settings/SizeRows.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

QLabel* Label(const char* text, QWidget* parent, QRect place)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(place);
    // Right alignment puts the caption's end next to its field: a label at x 22 with width 120
    // ends at 142, and its field starts at 150.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// The captions are separate labels with no buddy set, so the field needs name to be announced by a
// screen reader.
QLineEdit* Field(QWidget* parent, QRect place, const char* tip, const char* name)
{
    auto* field = new QLineEdit(parent);
    field->setGeometry(place);
    field->setToolTip(QString::fromLatin1(tip));
    field->setAccessibleName(QString::fromLatin1(name));
    return field;
}

QCheckBox* Box(const char* text, QWidget* parent, QRect place, const char* tip)
{
    auto* box = new QCheckBox(QString::fromLatin1(text), parent);
    box->setGeometry(place);
    box->setToolTip(QString::fromLatin1(tip));
    return box;
}

} // namespace

PageNavigationContainer::PageNavigationContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
{
    resize(590, 280);
    Label("Link text size:", this, { 10, 14, 110, 22 });
    pLinkSizePM = new SizePopupMenu(this);
    pLinkSizePM->setGeometry(132, 14, 69, 22);
    pLinkSizePM->setToolTip(QStringLiteral("Text font size for automatically added links"));
    pLinkSizePM->setAccessibleName(QStringLiteral("Link text size"));
    pNextPrevLinksCB = Box("Add Next/Previous Page Links", this, { 20, 47, 260, 20 },
        "Automatically add Next and Previous page/chapter links to every page where appropriate");
    Label("Next Page Text:", this, { 22, 75, 120, 22 });
    pNextPageTextEF = Field(
        this, { 150, 75, 120, 22 }, "Text to use for automatically generated \"Next Page\" links", "Next Page Text");
    Label("Previous Page Text:", this, { 290, 76, 148, 22 });
    pPrevPageTextEF = Field(this, { 450, 76, 120, 22 },
        "Text to use for automatically generated \"Previous Page\" links", "Previous Page Text");
    Label("Next Chapter Text:", this, { 10, 108, 132, 22 });
    pNextChapTextEF = Field(this, { 150, 108, 120, 22 },
        "Text to use for automatically generated \"Next Chapter\" links", "Next Chapter Text");
    Label("Previous Chapter Text:", this, { 281, 109, 157, 22 });
    pPrevChapTextEF = Field(this, { 450, 109, 120, 22 },
        "Text to use for automatically generated \"Previous Chapter\" links", "Previous Chapter Text");
    pUpLevelLinksCB = Box("Add \"Up One Level\" Links", this, { 20, 159, 210, 20 },
        "Automatically add \"Up one level\" links to every page where appropriate");
    pUseChapterNameCB = Box("Use chapter name", this, { 234, 159, 160, 20 },
        "Use the name of the destination chapter instead of link text in \"Up one level\" links");
    pUpLevelLabel = Label("Link Text:", this, { 13, 189, 81, 22 });
    pUpLevelTextEF = Field(this, { 102, 189, 100, 22 },
        "Text to use in \"Up one level\" links when \"Use chapter name\" is not checked", "Up One Level Link Text");
    pUsePrefixCB = Box("Use prefix:", this, { 241, 190, 100, 20 },
        "Preceed the chapter name in \"Up One Level\" links with \"prefix\" text");
    pChapterNamePrefixEF = Field(this, { 344, 189, 79, 22 },
        "Text to precede chapter names in \"Up One Level\" links, applied when \"Use prefix\" is checked",
        "Chapter name prefix");
    pPrintPageLinksCB
        = Box("Add Print Page Links", this, { 20, 239, 170, 20 }, "Add \"Print Page\" Links to every page");
    pPrintLinkTextLbl = Label("Link Text:", this, { 180, 239, 100, 22 });
    pPrintPageTextEF
        = Field(this, { 288, 238, 100, 22 }, "Text to use in \"Print page\" links", "Print page link text");
    // The up-level texts start disabled and the print controls hidden; init sets both from the
    // book through SetUpLevelControls and ShowPrintLinkControls.
    for (QWidget* control : { static_cast<QWidget*>(pUpLevelTextEF), static_cast<QWidget*>(pUpLevelLabel),
             static_cast<QWidget*>(pChapterNamePrefixEF) })
        control->setEnabled(false);
    for (QWidget* control : { static_cast<QWidget*>(pPrintPageLinksCB), static_cast<QWidget*>(pPrintLinkTextLbl),
             static_cast<QWidget*>(pPrintPageTextEF) })
        control->hide();

    // Connects a field to its governing check box and its posting key. The inner lambda copies
    // name because it outlives this call. With the box ticked, typing " Next " posts "Next"; with
    // it clear, nothing is posted.
    const auto text = [this](QLineEdit* field, QCheckBox* governor, const char* key) {
        const QString name = QString::fromLatin1(key);
        connect(field, &QLineEdit::textChanged, this, [this, governor, name](const QString& value) {
            if (inited && governor->isChecked())
                Post(name, value.trimmed());
        });
    };
    text(pNextPageTextEF, pNextPrevLinksCB, "NextPageStr");
    text(pPrevPageTextEF, pNextPrevLinksCB, "PrevPageStr");
    text(pNextChapTextEF, pNextPrevLinksCB, "NextChapStr");
    text(pPrevChapTextEF, pNextPrevLinksCB, "PrevChapStr");
    text(pUpLevelTextEF, pUpLevelLinksCB, "uplevellinktext");
    text(pChapterNamePrefixEF, pUsePrefixCB, "UpChapterPrefixText");
    text(pPrintPageTextEF, pPrintPageLinksCB, "PrintPageText");

    connect(pNextPrevLinksCB, &QCheckBox::toggled, this, [this](bool on) {
        // Runs before the inited test so that the fields also follow the box while init loads it.
        EnableTexts();
        if (inited)
            Post(QStringLiteral("ShowNextPrevLinks"), on);
    });
    connect(pUpLevelLinksCB, &QCheckBox::toggled, this, [this](bool on) {
        // init loads this box before the chapter name and prefix boxes, so it calls
        // SetUpLevelControls itself once all of them are set.
        if (!inited)
            return;
        SetUpLevelControls(on);
        Post(QStringLiteral("ShowUpLevelLinks"), on);
    });
    connect(pUseChapterNameCB, &QCheckBox::toggled, this, [this](bool on) {
        if (!inited)
            return;
        // The state of the up-level box is passed, not on, since that box decides whether the
        // group is usable at all.
        SetUpLevelControls(pUpLevelLinksCB->isChecked());
        Post(QStringLiteral("UseChapterNamesForUpLinks"), on);
    });
    connect(pUsePrefixCB, &QCheckBox::toggled, this, [this](bool on) {
        if (!inited)
            return;
        pChapterNamePrefixEF->setEnabled(on);
        Post(QStringLiteral("UseUpChapterPrefix"), on);
    });
    connect(pPrintPageLinksCB, &QCheckBox::toggled, this, [this](bool on) {
        EnableTexts();
        // isVisibleTo tells whether the box itself was hidden for a non-web book; isVisible would
        // also be false whenever the page is not showing.
        if (inited && pPrintPageLinksCB->isVisibleTo(this))
            Post(QStringLiteral("ShowPrintPageLinks"), on);
    });
    connect(pLinkSizePM, &QComboBox::currentIndexChanged, this, [this] {
        // The size is posted as the text of the chosen row, and changes made while ignore is set
        // are left out.
        if (inited && !pLinkSizePM->ignore)
            Post(QStringLiteral("NavLinkTextSize"), pLinkSizePM->currentText());
    });
}

void PageNavigationContainer::Post(const QString& key, const QVariant& value)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, key, value);
}

void PageNavigationContainer::EnableTexts()
{
    // A text that would not be stored cannot be typed.
    for (QLineEdit* field : { pNextPageTextEF, pPrevPageTextEF, pNextChapTextEF, pPrevChapTextEF })
        field->setEnabled(pNextPrevLinksCB->isChecked());
    pPrintPageTextEF->setEnabled(pPrintPageLinksCB->isChecked());
    pPrintLinkTextLbl->setEnabled(pPrintPageLinksCB->isChecked());
}

// Sets the whole up-level group. With links and chapter names on, the fixed text is disabled and
// the prefix box enabled; with chapter names off it is the other way round. With links off, all
// five controls are disabled.
void PageNavigationContainer::SetUpLevelControls(bool on)
{
    if (on) {
        const bool chapterName = pUseChapterNameCB->isChecked();
        pUpLevelTextEF->setEnabled(!chapterName);
        pUpLevelLabel->setEnabled(!chapterName);
        pUseChapterNameCB->setEnabled(true);
        pUsePrefixCB->setEnabled(chapterName);
        if (book != nullptr) {
            if (pUsePrefixCB->isEnabled()) {
                pUsePrefixCB->setChecked(book->UseUpToChapterPrefix);
                pChapterNamePrefixEF->setText(book->UpChapterPrefixText);
            }
            if (!chapterName)
                pUpLevelTextEF->setText(book->UpOneLevelLinkText);
        }
        // Comes after setChecked above because the field follows the tick just loaded. chapterName
        // is tested too, since a disabled prefix box can still be ticked.
        pChapterNamePrefixEF->setEnabled(chapterName && pUsePrefixCB->isChecked());
    } else {
        for (QWidget* control : { static_cast<QWidget*>(pUpLevelTextEF), static_cast<QWidget*>(pUpLevelLabel),
                 static_cast<QWidget*>(pUseChapterNameCB), static_cast<QWidget*>(pChapterNamePrefixEF),
                 static_cast<QWidget*>(pUsePrefixCB) })
            control->setEnabled(false);
        // Clearing a ticked box fires its handler, so once inited is set this also posts
        // UseUpChapterPrefix as false.
        pUsePrefixCB->setChecked(false);
    }
}

void PageNavigationContainer::init(BookSettings* newBook)
{
    book = newBook;
    if (book != nullptr) {
        // Puts a standard text into the book itself where none is stored, without posting it. The
        // prefix text is not filled and may stay empty.
        const auto fill = [](QString& text, const char* standard) {
            if (text.isEmpty())
                text = QString::fromLatin1(standard);
        };
        fill(book->NextPageStr, "Next page");
        fill(book->PrevPageStr, "Previous page");
        fill(book->NextChapterLinkText, "Next chapter");
        fill(book->PreviousChapterLinkText, "Previous chapter");
        fill(book->PrintPageLinkText, "Print page");
        fill(book->UpOneLevelLinkText, "Up");
        // No size of their own: the links take the body size, as the build gives them; the book
        // keeps storing none.
        const qint32 linkSize = book->navlinktextsize != 0 ? book->navlinktextsize : book->Size();
        pNextPrevLinksCB->setChecked(book->ShowNextPreviousLinks);
        pNextPageTextEF->setText(book->NextPageStr);
        pPrevPageTextEF->setText(book->PrevPageStr);
        pNextChapTextEF->setText(book->NextChapterLinkText);
        pPrevChapTextEF->setText(book->PreviousChapterLinkText);
        pUpLevelLinksCB->setChecked(book->ShowUpLevelLinks);
        pUpLevelTextEF->setText(book->UpOneLevelLinkText);
        pUseChapterNameCB->setChecked(book->ShowChapterNameInUpLinks);
        pUsePrefixCB->setChecked(book->UseUpToChapterPrefix);
        pChapterNamePrefixEF->setText(book->UpChapterPrefixText);
        pChapterNamePrefixEF->setEnabled(pUsePrefixCB->isChecked());
        // Reads the boxes loaded above, and overrides the prefix field state set just before.
        SetUpLevelControls(pUpLevelLinksCB->isChecked());
        pPrintPageLinksCB->setChecked(book->ShowPrintPageLink);
        pPrintPageTextEF->setText(book->PrintPageLinkText);
        // A stored size of 0 with a body size of 12 shows 12 here; a stored 10 shows 10.
        pLinkSizePM->init(linkSize, SizeRows::ListWith(linkSize, SizePopupMenu::kDefaultList));
        // toggled fires only on a change, so a box that was clear and is loaded clear would leave
        // its newly built fields enabled without this call.
        EnableTexts();
        ShowPrintLinkControls();
    }
    // Set even for a null book, which leaves the controls as they were.
    inited = true;
}

// Nothing here watches the target, so call this again after it changes. Without a book the
// controls are hidden. Hiding the box also keeps its ticks from being posted.
void PageNavigationContainer::ShowPrintLinkControls()
{
    const bool web = book != nullptr && book->Target().compare(kWebTarget, Qt::CaseInsensitive) == 0;
    for (QWidget* control : { static_cast<QWidget*>(pPrintPageLinksCB), static_cast<QWidget*>(pPrintLinkTextLbl),
             static_cast<QWidget*>(pPrintPageTextEF) })
        control->setVisible(web);
    update();
}
