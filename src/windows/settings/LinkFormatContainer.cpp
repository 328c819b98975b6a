/*
 * Lets the user set the look of links in three states and sends each change to the host as a key
 * and a value. init fills in missing looks and loads the link state; after that, a radio button
 * picks a state and loads its look from the book. The strip and the swatch edit the StyleDef of
 * the current state, which is then posted whole under that state's key. The two check boxes
 * exclude each other, and ticking one disables the custom controls. The check box, radio and strip
 * handlers do nothing until init has set inited.
 */
#include "windows/settings/LinkFormatContainer.h"

#include "model/BookSettings.h"
#include "model/StyleDef.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontComboBox.h"
#include "ui/controls/LinkStyleContainer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

constexpr Color kLinkBlue(0x0000EE);
constexpr Color kVisitedPurple(0x551A8B);
const QString kUncheck = QStringLiteral("Uncheck to allow customizing link states");

// Ties one state to its posting key and to the BookSettings members that hold its look. The const
// signature of font picks the getter, since the same name also takes an argument to set the font.
struct StateKeys {
    const char* key;
    QString (BookSettings::*font)() const;
    bool BookSettings::*bold;
    bool BookSettings::*italic;
    bool BookSettings::*underline;
    Color BookSettings::*color;
};

// The index is the state number used throughout: 0 link, 1 visited, 2 hover. StateStyle and the
// radio captions follow the same order, so a reordering must change all three.
const StateKeys kStates[] = {
    { "linkstyle", &BookSettings::LinkFont, &BookSettings::LinkBold, &BookSettings::LinkItalic,
        &BookSettings::LinkUnderline, &BookSettings::LinkColor },
    { "visitedstyle", &BookSettings::VisitedFont, &BookSettings::VisitedBold, &BookSettings::VisitedItalic,
        &BookSettings::VisitedUnderline, &BookSettings::VisitedColor },
    { "hoverstyle", &BookSettings::HoverFont, &BookSettings::HoverBold, &BookSettings::HoverItalic,
        &BookSettings::HoverUnderline, &BookSettings::HoverColor },
};

// A state's look as the book holds it.
std::shared_ptr<StyleDef> StyleOf(const BookSettings& book, int index)
{
    const StateKeys& keys = kStates[index];
    // The table has no size entry, so 0 goes where SetStyleControlsToDefault passes a text size.
    auto style = std::make_shared<StyleDef>((book.*keys.font)(), 0);
    style->Bold = book.*keys.bold;
    style->Italic = book.*keys.italic;
    style->Underline = book.*keys.underline;
    style->FontColor = book.*keys.color;
    return style;
}

} // namespace

LinkFormatContainer::LinkFormatContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
    , pDefaultCB(new QCheckBox(QStringLiteral("Use default"), this))
    , pAppleCB(new QCheckBox(QStringLiteral("Use Apple-style links"), this))
    , pStrip(new LinkStyleContainer(host.Fonts(), this))
    , pStyleBtnHelpCanvas(new QWidget(pStrip))
    , pColorRect(new ColorRect(this))
    , pGrouper(new QGroupBox(this))
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 12, 20, 12);
    grid->addWidget(new QLabel(QStringLiteral("HTML link appearance:"), this), 0, 0, 1, 3);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(pDefaultCB);
    boxes->addWidget(pAppleCB);
    boxes->addStretch(1);
    grid->addLayout(boxes, 1, 0, 1, 3);
    auto* custom = new QLabel(QStringLiteral("Custom:"), this);
    // The label names the link font's box to a screen reader; its field says what it holds.
    custom->setBuddy(pStrip->FontMenu());
    pStrip->FontMenu()->lineEdit()->setAccessibleName(QStringLiteral("Link font"));
    grid->addWidget(custom, 2, 0);
    auto* strip = new QHBoxLayout;
    strip->addWidget(pStrip, 1);
    pColorRect->setFixedSize(22, 22);
    pColorRect->SetFillColor(Color(0xFFFFFF));
    pColorRect->setAccessibleName(QStringLiteral("Link color"));
    strip->addWidget(pColorRect);
    grid->addLayout(strip, 3, 0, 1, 3);
    auto* radios = new QHBoxLayout(pGrouper);
    static const char* captions[] = { "Active", "Visited", "Hover" };
    for (int i = 0; i < 3; ++i) {
        pStates.at(size_t(i)) = new QRadioButton(QString::fromLatin1(captions[i]), pGrouper);
        radios->addWidget(pStates.at(size_t(i)));
        connect(pStates.at(size_t(i)), &QRadioButton::toggled, this, [this, i](bool on) {
            if (!inited || !on)
                return;
            // A switch emits toggled twice, off for the old button and on for the new, and only
            // the second gets here. state is set first because LoadStrip stores the loaded style
            // under it.
            state = i;
            HandleStateChange(i);
        });
    }
    grid->addWidget(pGrouper, 4, 0, 1, 3);
    grid->setRowStretch(5, 1);
    // The canvas lies over the strip's top left corner, so it must let clicks through to what is
    // beneath.
    pStyleBtnHelpCanvas->setAttribute(Qt::WA_TransparentForMouseEvents);
    pStyleBtnHelpCanvas->setGeometry(0, 0, 72, 24);

    // The strip's own colour box gives way to the page's swatch.
    if (pStrip->ColorSelector() != nullptr)
        pStrip->ColorSelector()->hide();
    for (int i = 0; i < 3; ++i)
        pStrip->StyleBtn(i)->setToolTip(QString());

    connect(pDefaultCB, &QCheckBox::toggled, this,
        [this] { BoxChanged(pDefaultCB, pAppleCB, QStringLiteral("linkdefault")); });
    connect(pAppleCB, &QCheckBox::toggled, this,
        [this] { BoxChanged(pAppleCB, pDefaultCB, QStringLiteral("applestylelinks")); });
    connect(pStrip, &LinkStyleContainer::StyleButtonPressed, this, [this](int index, bool value) {
        if (!inited)
            return;
        std::shared_ptr<StyleDef>& style = StateStyle(state);
        if (index == 0)
            style->Bold = value;
        else if (index == 1)
            style->Italic = value;
        else
            style->Underline = value;
        HandleStyleDefChange();
    });
    connect(pStrip, &LinkStyleContainer::SetStyleFont, this, [this](const QString& name) {
        if (!inited)
            return;
        StateStyle(state)->FontName = name;
        HandleStyleDefChange();
    });
    connect(pColorRect, &ColorRect::Pressed, this, &LinkFormatContainer::LinkColorRect_MouseDown);
}

LinkFormatContainer::~LinkFormatContainer() = default;

// Returns a reference to the pointer itself, so LoadStrip can replace the object and not just edit
// it. An index other than 1 or 2 gives the link style.
std::shared_ptr<StyleDef>& LinkFormatContainer::StateStyle(int index)
{
    return index == 1 ? VisitedDef : (index == 2 ? HoverDef : linkStyle);
}

void LinkFormatContainer::Post(const QString& key, const QVariant& value)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::LinkStyleContainer, key, value);
}

// Loads a book, or standard looks for null, with inited off and both boxes blocked so that loading
// posts nothing. The order counts: FillDefaultLooks may set the fonts and linkdefault, which
// StyleOf and the check boxes then read.
void LinkFormatContainer::init(BookSettings* newBook)
{
    inited = false;
    book = newBook;
    linkStyle = std::make_shared<StyleDef>();
    VisitedDef = std::make_shared<StyleDef>();
    HoverDef = std::make_shared<StyleDef>();
    const QSignalBlocker defaultBlocker(pDefaultCB);
    const QSignalBlocker appleBlocker(pAppleCB);
    if (book != nullptr) {
        FillDefaultLooks(*book);
        linkStyle = StyleOf(*book, 0);
        pDefaultCB->setChecked(book->linkdefault);
        pAppleCB->setChecked(book->AppleStyleLinks);
    } else {
        // Each state gets its own object, so the purple set on VisitedDef below leaves the other
        // two blue.
        for (std::shared_ptr<StyleDef>* style : { &linkStyle, &VisitedDef, &HoverDef }) {
            *style = std::make_shared<StyleDef>(QStringLiteral("System"), 10);
            (*style)->Underline = true;
            (*style)->FontColor = kLinkBlue;
        }
        VisitedDef->FontColor = kVisitedPurple;
        pDefaultCB->setChecked(true);
    }
    EnableCustom(!pDefaultCB->isChecked());
    pGrouper->setEnabled(true);
    LoadStrip(linkStyle);
    InitLinkFont();
    {
        const QSignalBlocker radioBlocker(pStates.at(0));
        pStates.at(0)->setChecked(true);
    }
    state = 0;
    SetHelpTags();
    inited = true;
}

// An empty font name marks a state that has no look yet, and each state is tested on its own. With
// a link font stored but no visited font, only the visited look is filled and linkdefault stays as
// it was.
void LinkFormatContainer::FillDefaultLooks(BookSettings& target)
{
    // Straight into the settings, not posted: a book without link fonts gets the browsers' own
    // looks in its body font, and is not changed by being shown.
    if (target.LinkFont().isEmpty()) {
        target.LinkFont(target.Font());
        target.LinkUnderline = true;
        target.LinkColor = kLinkBlue;
        target.linkdefault = true;
    }
    if (target.HoverFont().isEmpty()) {
        target.HoverFont(target.Font());
        target.HoverUnderline = true;
        target.HoverColor = kLinkBlue;
    }
    if (target.VisitedFont().isEmpty()) {
        target.VisitedFont(target.Font());
        target.VisitedUnderline = true;
        target.VisitedColor = kVisitedPurple;
    }
}

// Makes style the object that later edits change, then shows its flags and colour. state must
// already name the right entry.
void LinkFormatContainer::LoadStrip(const std::shared_ptr<StyleDef>& style)
{
    StateStyle(state) = style;
    pStrip->init(style);
    pStrip->SetStyleButttons(style->Bold, style->Italic, style->Underline);
    pColorRect->SetFillColor(style->FontColor);
}

void LinkFormatContainer::InitLinkFont()
{
    // linkStyle is null until the first init, and this method is public.
    if (linkStyle != nullptr)
        pStrip->SetFont(linkStyle->FontName);
}

void LinkFormatContainer::HandleStateChange(int newState)
{
    if (book == nullptr)
        return;
    // The look is rebuilt from the book, so an earlier edit shows up again only if the host has
    // stored what was posted.
    auto style = StyleOf(*book, newState);
    LoadStrip(style);
    pStrip->SetFont(style->FontName);
}

// Posts the whole style even if one attribute changed: pressing bold in state 2 sends a full
// StyleDef under hoverstyle. The variant holds a copy, so later edits do not alter it.
void LinkFormatContainer::HandleStyleDefChange()
{
    std::shared_ptr<StyleDef>& style = StateStyle(state);
    style->FontColor = pColorRect->FillColor();
    Post(QString::fromLatin1(kStates[state].key), QVariant::fromValue(*style));
}

void LinkFormatContainer::LinkColorRect_MouseDown()
{
    if (!pColorRect->isEnabled())
        return;
    const std::optional<Color> chosen
        = pHost.Dialogs().ChooseColor(QStringLiteral("Select a link color"), pColorRect->FillColor());
    if (!chosen)
        return;
    // The swatch must take the new colour too, because HandleStyleDefChange copies the swatch back
    // into the style; otherwise the next bold click would restore the old colour.
    pColorRect->SetFillColor(*chosen);
    StateStyle(state)->FontColor = *chosen;
    Post(QString::fromLatin1(kStates[state].key), QVariant::fromValue(*StateStyle(state)));
}

void LinkFormatContainer::BoxChanged(QCheckBox* box, QCheckBox* other, const QString& key)
{
    if (!inited)
        return;
    if (box->isChecked()) {
        // If the other box was ticked, this runs BoxChanged for it at once. Going from Apple-style
        // to default therefore posts applestylelinks false and enables the custom controls, and
        // then the outer call disables them and posts linkdefault true. Unticking at the end would
        // leave them enabled.
        other->setChecked(false);
        {
            // The blocker avoids a second load through the radio handler, since HandleStateChange
            // is called below. The button that loses its mark still emits toggled(false), which
            // that handler ignores.
            const QSignalBlocker radioBlocker(pStates.at(0));
            pStates.at(0)->setChecked(true);
        }
        state = 0;
        HandleStateChange(0);
        SetStyleControlsToDefault();
    }
    EnableCustom(!box->isChecked());
    pGrouper->setEnabled(!box->isChecked());
    Post(key, box->isChecked());
    SetHelpTags();
}

// Shows the standard look for the current state without posting it: body font and size,
// underlined, blue. Without a book the font and size come from the preferences.
void LinkFormatContainer::SetStyleControlsToDefault()
{
    const QString font
        = book != nullptr ? book->Font() : Preferences::StringValue(PreferenceKeys::kHTMLBaseFont, QString());
    const qint32 size = book != nullptr ? book->Size() : Preferences::IntegerValue(PreferenceKeys::kDefaultTextSize, 0);
    auto style = std::make_shared<StyleDef>(font, size);
    style->Underline = true;
    style->FontColor = kLinkBlue;
    LoadStrip(style);
}

void LinkFormatContainer::EnableCustom(bool enabled)
{
    pStrip->setEnabled(enabled);
    pColorRect->setEnabled(enabled);
}

// Gives both boxes a plain tip and then overrides it by state, so it must run after the ticks have
// settled. With only Apple-style links ticked, that box gets kUncheck, the default box keeps its
// first tip, and the custom controls have none.
void LinkFormatContainer::SetHelpTags()
{
    pDefaultCB->setToolTip(QStringLiteral("Use HTML defaults for link styles"));
    pAppleCB->setToolTip(QStringLiteral("Use link styles similar to Apple Help books"));
    QWidget* fontMenu = pStrip->FontMenu();
    if (pDefaultCB->isChecked() || pAppleCB->isChecked()) {
        (pDefaultCB->isChecked() ? pDefaultCB : pAppleCB)->setToolTip(kUncheck);
        pColorRect->setToolTip(QString());
        fontMenu->setToolTip(QString());
        pStrip->setToolTip(QString());
        return;
    }
    pColorRect->setToolTip(QStringLiteral("Set the color to use for the selected link state"));
    fontMenu->setToolTip(QStringLiteral("Set the font to use for the selected link state."));
    pStrip->setToolTip(QStringLiteral("Set the style attributes for the selected link state"));
    pDefaultCB->setToolTip(QStringLiteral("Click to use default link appearance"));
}
