/*
 * Links the controls for a book's text to the host that takes the changes. init fills them from
 * the book, or from the preferences where the book has no value, with pFilling set so that their
 * signals are not taken for edits. After that, handlers connected in the constructor post a key
 * and value to the host, and those for fonts and sizes also keep the value in a member from which
 * the sample is redrawn. StoreShownValues goes another way: it writes to the book directly and
 * then tells the host once. The base language and the exclusion list come through callbacks set
 * from outside.
 */
#include "windows/settings/FontSettingsBookContainer.h"

#include "foundation/Globals.h"
#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/controls/StyleBtnsCC.h"
#include "ui/dialogs/ColorPickerDlg.h"
#include "windows/settings/SizeRows.h"
#include "windows/settings/TextEncodingPopupMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// The sizes offered, as comma-separated text. init passes them through SizeRows::ListWith together
// with the size to be shown.
const QString kBodySizes = QStringLiteral("8,9,10,11,12,13,14,16,18,24");
const QString kCaptionSizes = QStringLiteral("8,9,10,11,12,13,14,16,18");

// The label of a control, which names it to a screen reader; an edited box's field too.
QLabel* RightLabel(const QString& text, QWidget* control, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(control);
    // A label's buddy is the box as a whole, while the field inside an editable box is a widget of
    // its own and needs its own name. lineEdit() is null for a box that cannot be edited.
    if (auto* box = qobject_cast<QComboBox*>(control); box != nullptr && box->lineEdit() != nullptr)
        box->lineEdit()->setAccessibleName(text);
    return label;
}

QLabel* Sample(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    // Wrapping lets a sample in a large font grow downwards instead of forcing the page wider.
    label->setWordWrap(true);
    label->setMinimumHeight(36);
    return label;
}

} // namespace

// Members are built in the order the class declares them, not the order of this list.
// pLocalizationGB must stay declared before the check box, the language slot and the exclusion
// button, which take it as their parent.
FontSettingsBookContainer::FontSettingsBookContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
    , pCaptionStyle(std::make_shared<StyleDef>())
    , pFontSelector(new FontComboBox(host.Fonts(), this))
    , pSizeMenu(new SizePopupMenu(this))
    , pBodySample(Sample(QStringLiteral("This is a base text sample"), this))
    , pCaptionFontSelector(new FontComboBox(host.Fonts(), this))
    , pCaptionSizePop(new SizePopupMenu(this))
    , pCaptionStyles(new StyleBtnsCC(this))
    , pCaptionColorRect(new ColorRect(this))
    , pCaptionSample(Sample(QStringLiteral("This is a caption text sample"), this))
    , pTextEncodingPop(new TextEncodingPopupMenu(this))
    , pLocalizationGB(new QGroupBox(QStringLiteral("Localization"), this))
    , pExportCB(new QCheckBox(QStringLiteral("Export for localization"), pLocalizationGB))
    , pBaseLangCC(new QWidget(pLocalizationGB))
    , pAutoExclusionBtn(new QPushButton(QStringLiteral("Auto-Tag Exclusion"), pLocalizationGB))
{
    pFontSelector->setToolTip(QStringLiteral("Specify the base font to use in your Help Book output"));
    pFontSelector->setAccessibleName(QStringLiteral("Base text font"));
    pSizeMenu->setToolTip(QStringLiteral("Specify the base text size to use for help content"));
    pSizeMenu->setAccessibleName(QStringLiteral("Base text size"));
    pCaptionFontSelector->setToolTip(QStringLiteral("Specify the font to use for captions in your Help Book output"));
    pCaptionFontSelector->setAccessibleName(QStringLiteral("Caption font"));
    pCaptionSizePop->setAccessibleName(QStringLiteral("Caption size"));
    pCaptionStyles->setToolTip(QStringLiteral("Set caption text characteristics to Bold, Italic, and/or Underline"));
    pCaptionColorRect->setToolTip(QStringLiteral("Click to set the text color for captions"));
    pCaptionColorRect->setAccessibleName(QStringLiteral("Caption color"));
    pCaptionColorRect->setFixedSize(22, 22);
    pCaptionColorRect->SetFillColor(Color(0xFFFFFF));
    pTextEncodingPop->setToolTip(QStringLiteral("Sets the \"enctype\" attribute for Help Book pages"));
    pAutoExclusionBtn->setToolTip(
        QStringLiteral("Set Placeholder listings to exclude during translation tag auto-creation"));
    pAutoExclusionBtn->setAutoDefault(false);
    pBaseLangCC->setObjectName(QStringLiteral("BaseLangCC"));
    // The slot gets an empty layout without margins, so a chooser added to it later lines up with
    // the check box and the button beside it.
    pBaseLangCC->setLayout(new QHBoxLayout);
    pBaseLangCC->layout()->setContentsMargins(0, 0, 0, 0);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 8, 12, 4);
    grid->setVerticalSpacing(6);
    grid->addWidget(RightLabel(QStringLiteral("Base text font:"), pFontSelector, this), 0, 0);
    grid->addWidget(pFontSelector, 0, 1);
    grid->addWidget(RightLabel(QStringLiteral("Base text size:"), pSizeMenu, this), 0, 2);
    grid->addWidget(pSizeMenu, 0, 3);
    grid->addWidget(pBodySample, 1, 1, 1, 3);
    grid->addWidget(RightLabel(QStringLiteral("Caption style:"), pCaptionFontSelector, this), 2, 0);
    grid->addWidget(pCaptionFontSelector, 2, 1);
    grid->addWidget(pCaptionSizePop, 2, 3);
    auto* captionRow = new QHBoxLayout;
    captionRow->addWidget(pCaptionStyles);
    auto* colorBox = new QVBoxLayout;
    colorBox->setSpacing(0);
    colorBox->addWidget(pCaptionColorRect, 0, Qt::AlignHCenter);
    auto* colorLabel = new QLabel(QStringLiteral("Color"), this);
    colorLabel->setAlignment(Qt::AlignCenter);
    QFont small = colorLabel->font();
    // The caption under the swatch is drawn at 85 percent of the label's size: 10 points become
    // 8.5.
    small.setPointSizeF(small.pointSizeF() * 0.85);
    colorLabel->setFont(small);
    colorBox->addWidget(colorLabel);
    captionRow->addLayout(colorBox);
    captionRow->addWidget(pCaptionSample, 1);
    grid->addLayout(captionRow, 3, 1, 1, 3);
    grid->addWidget(RightLabel(QStringLiteral("Text encoding:"), pTextEncodingPop, this), 4, 0);
    grid->addWidget(pTextEncodingPop, 4, 1);
    auto* localization = new QHBoxLayout(pLocalizationGB);
    localization->setContentsMargins(8, 4, 8, 4);
    localization->addWidget(pExportCB);
    localization->addWidget(pBaseLangCC, 1);
    localization->addWidget(pAutoExclusionBtn);
    grid->addWidget(pLocalizationGB, 5, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    // The controls fill rows 0 to 5. The empty row 6 takes the spare height, which keeps them
    // together at the top.
    grid->setRowStretch(6, 1);

    // Nothing is posted before the first init or while one is running. Unlike the caption handlers
    // below, this one and the size handler leave the preferences alone, so the choice stays with
    // this book.
    connect(pFontSelector, &FontComboBox::Change, this, [this] {
        if (!inited || pFilling)
            return;
        Post(QStringLiteral("font"), pFontSelector->currentText());
        BaseFont = pFontSelector->currentText();
        PreviewBaseText();
    });
    connect(pSizeMenu, &QComboBox::currentIndexChanged, this, [this] {
        if (!inited || pFilling || pSizeMenu->ignore)
            return;
        // The size is read back from the row's text. It is posted as a double but kept as a whole
        // number: "12" is posted as 12.0 and BaseSize becomes 12.
        const double size = Utilities::Val(pSizeMenu->currentText());
        Post(QStringLiteral("size"), size);
        BaseSize = Utilities::ToInt32(size);
        PreviewBaseText();
    });
    connect(pCaptionFontSelector, &FontComboBox::Change, this, [this] {
        if (pFilling)
            return;
        const QString font = pCaptionFontSelector->currentText();
        // A caption choice goes two ways: to the host for this book, and to the preferences, where
        // init looks when a book has no caption font.
        Post(QStringLiteral("captionfont"), font);
        Preferences::SetStringValue(PreferenceKeys::kHTMLCaptionFont, font);
        CaptionFont = font;
        PreviewCaption();
    });
    connect(pCaptionSizePop, &QComboBox::currentIndexChanged, this, [this] {
        if (pFilling || pCaptionSizePop->ignore)
            return;
        const double size = Utilities::Val(pCaptionSizePop->currentText());
        Post(QStringLiteral("captionsize"), size);
        Preferences::SetIntegerValue(PreferenceKeys::kHTMLCaptionSize, Utilities::ToInt32(size));
        CaptionSize = Utilities::ToInt32(size);
        PreviewCaption();
    });
    connect(pCaptionStyles, &StyleBtnsCC::ButtonPressed, this, [this](int index) {
        if (!inited)
            return;
        PreviewCaption();
        // The keys stand in button order, 0 bold, 1 italic, 2 underline, the same order
        // PreviewCaption reads. An index outside that range redraws the sample but posts nothing.
        static const QString keys[]
            = { QStringLiteral("CaptionBold"), QStringLiteral("CaptionItalic"), QStringLiteral("CaptionUnderline") };
        if (index >= 0 && index < 3)
            Post(keys[index], pCaptionStyles->StyleBtn(index)->isChecked());
    });
    connect(pCaptionColorRect, &ColorRect::Pressed, this, &FontSettingsBookContainer::CaptionColorRect_MouseDown);
    connect(pTextEncodingPop, &QComboBox::currentIndexChanged, this, [this] {
        if (!inited || pFilling)
            return;
        Post(QStringLiteral("encoding"), pTextEncodingPop->SelectedTag());
    });
    connect(pExportCB, &QCheckBox::toggled, this, [this](bool checked) {
        // The language slot follows the box even while init fills the page; just the post is held
        // back then.
        pBaseLangCC->setEnabled(checked);
        if (!pFilling)
            Post(QStringLiteral("exportforlocalization"), checked);
    });
    connect(pAutoExclusionBtn, &QPushButton::clicked, this, &FontSettingsBookContainer::AutoExclusionBtn_Action);
}

FontSettingsBookContainer::~FontSettingsBookContainer() = default;

void FontSettingsBookContainer::Post(const QString& key, const QVariant& value)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::FontSettings, key, value);
}

// The base language is posted under the HTMLContainer handler, not the FontSettings one that Post
// uses, so it cannot go through Post.
void FontSettingsBookContainer::BaseLangChange(const QString& language)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, QStringLiteral("baselanguage"), language);
}

// Can be called again for another book. A null book is allowed: fonts and sizes then come from the
// preferences, while the style buttons, the swatch and the export box keep their state. pFilling
// must be set before the first control is touched and cleared after the last.
void FontSettingsBookContainer::init(BookSettings* newBook)
{
    pFilling = true;
    book = newBook;
    QString font = book != nullptr ? book->Font() : QString();
    if (font.isEmpty())
        font = Preferences::StringValue(PreferenceKeys::kHTMLBaseFont, QString());
    pFontSelector->init(font, nullptr, true, true);
    // Quotes are dropped so that the name can be compared with the box's text: "Gill Sans",Arial
    // in the book becomes Gill Sans,Arial.
    BaseFont = QString(font).remove(u'"');
    // A font list, or a font this computer lacks, is shown as the book holds it: the box would
    // otherwise show its first font, which is not what Save stores.
    if (!BaseFont.isEmpty() && pFontSelector->currentText().compare(BaseFont, Qt::CaseInsensitive) != 0) {
        const QSignalBlocker quiet(pFontSelector);
        pFontSelector->insertItem(0, BaseFont);
        pFontSelector->setCurrentIndex(0);
    }

    BaseSize = book != nullptr ? book->Size() : 0;
    // A size of 0 means not set. The body size may still be 0 after the preferences are asked,
    // whereas the caption size below ends at 10.
    if (BaseSize == 0)
        BaseSize = Preferences::IntegerValue(PreferenceKeys::kHTMLBaseSize, 0);
    pSizeMenu->init(BaseSize, SizeRows::ListWith(BaseSize, kBodySizes));

    CaptionFont = book != nullptr ? book->CaptionFont() : QString();
    if (CaptionFont.isEmpty())
        CaptionFont = Preferences::StringValue(PreferenceKeys::kHTMLCaptionFont, QString());
    CaptionFont.remove(u'"');
    CaptionSize = book != nullptr ? book->CaptionSize : 0;
    if (CaptionSize == 0)
        CaptionSize = Preferences::IntegerValue(PreferenceKeys::kHTMLCaptionSize, 0);
    if (CaptionSize == 0)
        CaptionSize = 10;
    pCaptionFontSelector->init(CaptionFont, nullptr, false, true);
    pCaptionSizePop->init(CaptionSize, SizeRows::ListWith(CaptionSize, kCaptionSizes));
    // The size shown is posted and kept as the default of later books, as a choice of it would
    // be: a new book stores it (a book that is opened takes no post while its pages are filled).
    CaptionSize = Utilities::ToInt32(Utilities::Val(pCaptionSizePop->currentText()));
    Post(QStringLiteral("captionsize"), double(CaptionSize));
    Preferences::SetIntegerValue(PreferenceKeys::kHTMLCaptionSize, CaptionSize);

    if (book != nullptr) {
        // A fresh StyleDef is made for each book, so filling in its values does not alter the one
        // handed to the buttons for the book before.
        pCaptionStyle = std::make_shared<StyleDef>();
        pCaptionStyle->Bold = book->CaptionBold;
        pCaptionStyle->Italic = book->CaptionItalic;
        pCaptionStyle->Underline = book->CaptionUnderline;
        pCaptionStyles->init(pCaptionStyle);
        pCaptionColorRect->SetFillColor(book->CaptionColor);
        // The callback is optional, and calling an empty std::function would throw.
        if (InitBaseLang)
            InitBaseLang(*book);
        pExportCB->setChecked(book->exportForLocalization);
    }
    PreviewCaption();
    PreviewBaseText();
    // For a book without an encoding, UTF8 is merely shown: pFilling is still set, so the menu's
    // handler posts nothing.
    pTextEncodingPop->init(
        book != nullptr && !book->TextEncoding.isEmpty() ? book->TextEncoding : QStringLiteral("UTF8"));
    inited = true;
    // toggled is not sent when setChecked leaves the box as it was. Without this line, a first
    // book with export off would find the slot still enabled.
    pBaseLangCC->setEnabled(pExportCB->isChecked());
    pFilling = false;
    // This comes last because it reads the filled controls and may call the host.
    StoreShownValues();
}

void FontSettingsBookContainer::StoreShownValues()
{
    // A book without a body font or size would be built in none; it takes what the page shows,
    // and so does a book without a caption size.
    if (book == nullptr)
        return;
    bool stored = false;
    // BaseTextMissing makes the shown font replace the book's even when the book names one; the
    // size below is treated alike. An empty box or a shown size of 0 is not stored.
    if ((book->Font().isEmpty() || book->BaseTextMissing) && !pFontSelector->currentText().isEmpty()) {
        BaseFont = pFontSelector->currentText();
        book->Font(BaseFont);
        stored = true;
    }
    const qint32 shownSize = Utilities::ToInt32(Utilities::Val(pSizeMenu->currentText()));
    if ((book->Size() <= 0 || book->BaseTextMissing) && shownSize > 0) {
        BaseSize = shownSize;
        book->Size(BaseSize);
        stored = true;
    }
    // A book without a caption size shows the default one; the caption is built in what is shown.
    if (book->CaptionSize <= 0 && CaptionSize > 0) {
        book->CaptionSize = CaptionSize;
        stored = true;
    }
    if (!stored)
        return;
    // BaseFont and BaseSize may have changed since init drew the sample, so it is drawn again. The
    // host is told once, however many values were stored.
    PreviewBaseText();
    pHost.ShownValuesStored();
}

QStringList FontSettingsBookContainer::SampleFamilies(const QString& fontList)
{
    // A font list is drawn as a browser draws it: the first of its fonts that is installed, down
    // to its generic family ("sans-serif"), which the system's font matching knows.
    QStringList families;
    // Empty entries are skipped and both kinds of quote removed: 'Gill Sans', Arial,,serif gives
    // Gill Sans, Arial and serif. A text without any name gives a list of one empty name, so the
    // result has at least one entry.
    for (const QString& name : fontList.split(u',')) {
        const QString family = QString(name).remove(u'"').remove(u'\'').trimmed();
        if (!family.isEmpty())
            families.append(family);
    }
    return families.isEmpty() ? QStringList { QString() } : families;
}

void FontSettingsBookContainer::PreviewBaseText()
{
    QFont font = pBodySample->font();
    font.setFamilies(SampleFamilies(BaseFont));
    // Qt accepts point sizes above 0 only, so with no size known the sample keeps the one it has.
    if (BaseSize > 0)
        font.setPointSize(BaseSize);
    pBodySample->setFont(font);
}

void FontSettingsBookContainer::PreviewCaption()
{
    QFont font = pCaptionSample->font();
    font.setFamilies(SampleFamilies(CaptionFont));
    if (CaptionSize > 0)
        font.setPointSize(CaptionSize);
    font.setBold(pCaptionStyles->StyleBtn(0)->isChecked());
    font.setItalic(pCaptionStyles->StyleBtn(1)->isChecked());
    font.setUnderline(pCaptionStyles->StyleBtn(2)->isChecked());
    pCaptionSample->setFont(font);
    const Color color = pCaptionColorRect->FillColor();
    // The colour is written as six hex digits padded with zeros: 255 gives #0000ff. Unpadded it
    // would be #ff, which is no valid colour.
    pCaptionSample->setStyleSheet(QStringLiteral("color: #%1;").arg(color.rgb, 6, 16, QLatin1Char('0')));
}

void FontSettingsBookContainer::CaptionColorRect_MouseDown()
{
    if (!inited)
        return;
    // The picker writes its colour straight into the swatch, so the earlier one is kept here to
    // put back if the check refuses the new one. After a refusal nothing is posted and the
    // preference stays as it was.
    const Color previous = pCaptionColorRect->FillColor();
    ColorPickerDlg picker(pHost.Prompts(), pHost.Palette(), this);
    picker.init(previous, pCaptionColorRect);
    // One check, on the colour the picker left once it has closed, also when it is the one the
    // swatch had.
    const Color chosen = pCaptionColorRect->FillColor();
    if (!Globals::CheckAgainstLinkColor(chosen, pHost.Prompts())) {
        pCaptionColorRect->SetFillColor(previous);
        return;
    }
    // Color is not a type QVariant has a constructor for, so it is wrapped with fromValue.
    Post(QStringLiteral("captioncolor"), QVariant::fromValue(chosen));
    Preferences::SetColorValue(PreferenceKeys::kHTMLCaptionColor, chosen);
    PreviewCaption();
}

void FontSettingsBookContainer::AutoExclusionBtn_Action()
{
    if (book == nullptr || !ChooseExclusions)
        return;
    // The list is stored as one text with tabs between the names. Splitting an empty text would
    // give one empty name rather than none, and an empty choice would then look like a change.
    const QStringList old
        = book->translationExclusionList.isEmpty() ? QStringList() : book->translationExclusionList.split(u'\t');
    // The settings window steps aside while the exclusion window is up.
    QWidget* settings = window();
    // A page without a parent is its own window and must not hide itself. A window that was not
    // visible is not brought up afterwards either.
    const bool shown = settings != this && settings->isVisible();
    if (shown)
        settings->hide();
    const QStringList chosen = ChooseExclusions(old);
    if (shown) {
        settings->show();
        settings->raise();
        settings->activateWindow();
    }
    // An unchanged list is not posted. The join mirrors the split above, so a name containing a
    // tab would come back as two.
    if (!Utilities::ArrayEquals(chosen, old))
        Post(QStringLiteral("translationexclusion"), chosen.join(u'\t'));
}
