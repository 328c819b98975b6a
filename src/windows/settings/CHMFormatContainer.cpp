/*
 * Creates the number fields and button boxes and ties each to its post key and preference through
 * two tables. A row's position in its table is also the index of its control, so the tables, the
 * arrays and the Field enum must keep the same order. init uses inited in two ways: it sets the
 * flag last when it shows a book's own window, and first when the default window is to be posted
 * as if the writer had typed it.
 */
#include "windows/settings/CHMFormatContainer.h"

#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/fields/NumsOnlyEditField.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>

namespace {

// One number field: its post key, its preference and the book member that holds the value. A null
// member marks a value that is read another way and must not be dereferenced.
struct NumberRow {
    const char* key;
    const QString& preference;
    qint32 BookSettings::*member;
};

// NavWidth has a setter; the others are plain members.
const NumberRow kNumbers[] = {
    { "NavPaneEF", PreferenceKeys::kWinNavPanelWidth, nullptr },
    { "WinLeft", PreferenceKeys::kWinCHMLeft, &BookSettings::WinLeft },
    { "WinTop", PreferenceKeys::kWinCHMTop, &BookSettings::WinTop },
    { "WinWidth", PreferenceKeys::kWinCHMWidth, &BookSettings::WinWidth },
    { "WinHeight", PreferenceKeys::kWinCHMHeight, &BookSettings::WinHeight },
};

struct ButtonRow {
    const char* caption;
    const char* tip;
    const char* key;
    const QString& preference;
    bool BookSettings::*member;
};

// The rows follow the index of ButtonBox; a seventh row would also need a place, a larger pButtons
// and new loop bounds.
const ButtonRow kButtonRows[] = {
    { "Print", "Include a Print button", "PrintButton", PreferenceKeys::kWinPrintButton, &BookSettings::HasPrintBtn },
    { "Options", "Include an Options button", "OptionsButton", PreferenceKeys::kWinOptionsButton,
        &BookSettings::HasOptionsBtn },
    { "Refresh", "Include a Refresh button", "RefreshButton", PreferenceKeys::kWinRefreshButton,
        &BookSettings::HasRefreshBtn },
    { "Forward", "Include a Forward button", "ForwardButton", PreferenceKeys::kWinForwardButton,
        &BookSettings::HasForwardBtn },
    { "Back", "Include a Back button", "BackButton", PreferenceKeys::kWinBackButton, &BookSettings::HasBackBtn },
    { "Show/Hide", "Include a Show/Hide Navigation Pane button", "ShowHideButton", PreferenceKeys::kWinShowHideButton,
        &BookSettings::HasShowHideBtn },
};

} // namespace

CHMFormatContainer::CHMFormatContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
{
    resize(590, 238);
    auto* location = new QGroupBox(QStringLiteral("Default Location"), this);
    location->setGeometry(20, 14, 278, 100);
    auto* buttons = new QGroupBox(QStringLiteral("Buttons"), this);
    buttons->setGeometry(20, 126, 278, 92);
    const auto label = [](const char* text, QWidget* holder, int left, int top, int width) {
        auto* l = new QLabel(QString::fromLatin1(text), holder);
        l->setGeometry(left, top, width, 22);
        return l;
    };
    const auto field = [](QWidget* holder, int left, int top, int width, const char* tip, const char* name) {
        auto* f = new NumsOnlyEditField(holder);
        f->SetAllowDecimal(false);
        f->SetAllowColons(false);
        f->setGeometry(left, top, width, 22);
        f->setToolTip(QString::fromLatin1(tip));
        f->setAccessibleName(QString::fromLatin1(name));
        return f;
    };
    label("Navigation pane width:", this, 348, 14, 170);
    pFields[NavPane] = field(this, 348, 46, 80, "Initial width for the contents/index pane", "Navigation pane width");
    label("pixels", this, 438, 46, 54);
    label("Left:", location, 17, 34, 40);
    pFields[Left] = field(location, 62, 32, 53, "Window's initial Left position (in pixels)", "Left");
    label("Top:", location, 17, 68, 40);
    pFields[Top] = field(location, 62, 66, 53, "Window's initial Top position (in pixels)", "Top");
    label("Width:", location, 148, 34, 56);
    pFields[Width] = field(location, 204, 32, 53, "Window's initial Width (in pixels)", "Width");
    label("Height:", location, 148, 68, 56);
    pFields[Height] = field(location, 204, 66, 53, "Window's initial Height (in pixels)", "Height");
    // Tab order would otherwise follow creation, starting at the navigation pane. Each call puts
    // the second field right after the first, so the chain is built in sequence: Left, Width, Top,
    // Height, navigation pane.
    setTabOrder(pFields[Left], pFields[Width]);
    setTabOrder(pFields[Width], pFields[Top]);
    setTabOrder(pFields[Top], pFields[Height]);
    setTabOrder(pFields[Height], pFields[NavPane]);

    const QPoint places[] = { { 17, 30 }, { 84, 30 }, { 165, 30 }, { 17, 62 }, { 99, 62 }, { 165, 62 } };
    for (int i = 0; i < 6; ++i) {
        const ButtonRow& row = kButtonRows[i];
        auto* box = new QCheckBox(QString::fromLatin1(row.caption), buttons);
        box->move(places[i]);
        box->setToolTip(QString::fromLatin1(row.tip));
        pButtons.at(size_t(i)) = box;
        const QString key = QString::fromLatin1(row.key);
        const QString preference = row.preference;
        // The button chosen is also the new-book default.
        connect(box, &QCheckBox::toggled, this, [this, key, preference](bool on) {
            pHost.HandleSettingsPost(SettingsPosts::Handler::CHMContainer, key, on);
            // Without this test, opening a book with its own window would turn its buttons into
            // the defaults of later books.
            if (inited)
                Preferences::SetBooleanValue(preference, on);
        });
    }
    for (int i = 0; i < 5; ++i) {
        const QString key = QString::fromLatin1(kNumbers[i].key);
        const QString preference = kNumbers[i].preference;
        // textChanged fires for setText as well as for typing, and the default branch of init
        // relies on that.
        connect(pFields.at(size_t(i)), &QLineEdit::textChanged, this, [this, key, preference](const QString& text) {
            if (!inited)
                return;
            pHost.HandleSettingsPost(SettingsPosts::Handler::CHMContainer, key, Utilities::Val(text));
            Preferences::SetIntegerValue(preference, Utilities::IntegerVal(text));
        });
    }
}

// A preference that is not set reads as 0, which falls below the bounds and gives the fallback. A
// navigation pane of 49 becomes 150 while 50 stays, and a height of 9 becomes 400 while 10 stays.
// Left and top have no bounds, as 0 is a valid position.
CHMFormatContainer::Defaults CHMFormatContainer::DefaultWindow()
{
    Defaults d;
    const qint32 nav = Preferences::IntegerValue(PreferenceKeys::kWinNavPanelWidth, 0);
    const qint32 width = Preferences::IntegerValue(PreferenceKeys::kWinCHMWidth, 0);
    const qint32 height = Preferences::IntegerValue(PreferenceKeys::kWinCHMHeight, 0);
    d.navPane = nav >= 50 ? nav : 150;
    d.left = Preferences::IntegerValue(PreferenceKeys::kWinCHMLeft, 0);
    d.top = Preferences::IntegerValue(PreferenceKeys::kWinCHMTop, 0);
    d.width = width >= 50 ? width : 400;
    d.height = height >= 10 ? height : 400;
    return d;
}

void CHMFormatContainer::init(BookSettings* book)
{
    // A book without a window width has no viewer window of its own: it takes the whole default
    // window, so that no build writes a window without a width.
    const bool defaults = book == nullptr || book->WinWidth == 0;
    if (defaults) {
        // Set before the fill, so that each field whose text changes posts its value and stores it
        // as a preference. With a stored pane width of 30 the field gets 150, and 150 is what is
        // posted and stored.
        inited = true;
        for (int i = 0; i < 6; ++i)
            pButtons.at(size_t(i))->setChecked(Preferences::BooleanValue(kButtonRows[i].preference, false));
        const Defaults d = DefaultWindow();
        // In the order of Field, since the loop pairs values and fields by index.
        const qint32 values[] = { d.navPane, d.left, d.top, d.width, d.height };
        for (int i = 0; i < 5; ++i)
            pFields.at(size_t(i))->setText(Utilities::FormatAsInteger(values[i]));
        return;
    }
    for (int i = 0; i < 6; ++i)
        pButtons.at(size_t(i))->setChecked(book->*(kButtonRows[i].member));
    pFields[NavPane]->setText(Utilities::FormatAsInteger(book->NavWidth()));
    // Starts at 1 because row 0 has no member pointer.
    for (int i = 1; i < 5; ++i)
        pFields.at(size_t(i))->setText(Utilities::FormatAsInteger(book->*(kNumbers[i].member)));
    // Set last, so that on a first fill the numbers shown are neither posted back nor stored as
    // defaults.
    inited = true;
}
