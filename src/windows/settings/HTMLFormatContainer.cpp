/*
 * Builds a settings page for frames and a fixed table width, posting changes to the host and
 * saving them as preferences that serve later books without values of their own. The widths and
 * paddings live in members, so a field can be cleared while its option is off and filled again
 * when it comes back on. The number fields listen to textChanged, which also fires for setText, so
 * the inited flag, the fields' enabled state and tests for values above 0 decide which changes
 * count. init loads the members from the book before it touches the checkboxes that display them.
 */
#include "windows/settings/HTMLFormatContainer.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "windows/settings/AskingCheckBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

namespace {

// Makes a field for whole numbers, with decimals and colons turned off. The tip must not be null,
// since its first character is read; an empty string means no tooltip.
NumsOnlyEditField* NumberField(QWidget* parent, int left, int top, int width, const char* tip, const char* name)
{
    auto* field = new NumsOnlyEditField(parent);
    field->SetAllowDecimal(false);
    field->SetAllowColons(false);
    field->setGeometry(left, top, width, 22);
    if (*tip != 0)
        field->setToolTip(QString::fromLatin1(tip));
    field->setAccessibleName(QString::fromLatin1(name));
    return field;
}

QLabel* Label(const char* text, QWidget* parent, int left, int top, int width, bool right = false)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(left, top, width, 22);
    if (right)
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

HTMLFormatContainer::HTMLFormatContainer(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
{
    resize(590, 280);
    pFrameCheck = new AskingCheckBox(QStringLiteral("Show in frames"), this);
    pFrameCheck->setGeometry(42, 30, 140, 20);
    pFrameCheck->setToolTip(QStringLiteral("Use frames to display HTML content"));
    // While features that frames exclude are on, the writer confirms the change first.
    pFrameCheck->AskToToggle = [this] {
        const QString question = FramesQuestion(book);
        return question.isEmpty() || pHost.Prompts().MyConfirm(question, false);
    };
    // The fields and radio buttons are children of this group, so one setEnabled on it switches
    // them all, and their isEnabled follows it.
    pFramesGrouper = new QWidget(this);
    pFramesGrouper->setGeometry(36, 52, 534, 119);
    // Children of the group take page coordinates less the group's origin.
    Label("Use fixed width for:", pFramesGrouper, 7, 8, 140);
    auto* radios = new QButtonGroup(this);
    pFrameWidthBtn[0] = new QRadioButton(QStringLiteral("Navigation frame"), pFramesGrouper);
    pFrameWidthBtn[0]->setGeometry(7, 32, 150, 20);
    pFrameWidthBtn[0]->setToolTip(QStringLiteral("Constrain Index frame width"));
    pFrameWidthBtn[1] = new QRadioButton(QStringLiteral("Content frame"), pFramesGrouper);
    pFrameWidthBtn[1]->setGeometry(7, 58, 150, 20);
    pFrameWidthBtn[1]->setToolTip(QStringLiteral("Constrain Contents frame width"));
    // The ids 0 and 1 are the values posted and saved for the fixed frame, and init uses the same
    // numbers as positions in pFrameWidthBtn.
    radios->addButton(pFrameWidthBtn[0], 0);
    radios->addButton(pFrameWidthBtn[1], 1);
    Label("Width:", pFramesGrouper, 7, 84, 44, true);
    pFrameWidthEF = NumberField(pFramesGrouper, 63, 84, 59, "", "Fixed frame width");
    Label("pixels", pFramesGrouper, 131, 84, 44);
    Label("Nav pane top:", pFramesGrouper, 254, 32, 114, true);
    pNavTopPaddingFld
        = NumberField(pFramesGrouper, 380, 32, 80, "Padding to add to top of Navigation frame", "Nav pane top");
    Label("pixels", pFramesGrouper, 472, 32, 44);
    Label("Contents pane top:", pFramesGrouper, 221, 64, 147, true);
    pContentsTopPaddingFld
        = NumberField(pFramesGrouper, 380, 64, 80, "Padding to add to top of Contents frame", "Contents pane top");
    Label("pixels", pFramesGrouper, 472, 64, 44);
    pFramesGrouper->setEnabled(false);

    pTableGrouper = new QWidget(this);
    pTableGrouper->setGeometry(36, 191, 260, 58);
    pTableCheck = new QCheckBox(QStringLiteral("Constrain width"), pTableGrouper);
    pTableCheck->setGeometry(0, 0, 150, 20);
    pTableCheck->setToolTip(QStringLiteral("Use set widths for content"));
    pTableLabel = Label("Table width:", pTableGrouper, 14, 24, 90);
    pTableWidthEF = NumberField(pTableGrouper, 108, 24, 80, "Content width in pixels", "Table width");
    pTableLabel->setEnabled(false);
    pTableWidthEF->setEnabled(false);

    // The keys cross the frames group row by row: each fixed frame choice, then the padding beside
    // it, then the width below them.
    QWidget* order[] = { pFrameCheck, pFrameWidthBtn[0], pNavTopPaddingFld, pFrameWidthBtn[1], pContentsTopPaddingFld,
        pFrameWidthEF, pTableCheck, pTableWidthEF };
    // setTabOrder takes one pair at a time, so linking each control to the one before it builds
    // the whole chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(pFrameCheck, &QCheckBox::toggled, this, &HTMLFormatContainer::FrameCheck_Action);
    // A change of choice sends this twice, once for the button going off and once for the one
    // going on. Only the second is handled.
    connect(radios, &QButtonGroup::idToggled, this, [this](int index, bool on) {
        if (!inited || !on)
            return;
        Post(QStringLiteral("FrameWidthBtn"), index);
        Preferences::SetIntegerValue(PreferenceKeys::kFrameFixedPanel, index);
        pFrameWidthEF->setToolTip(index == 0 ? QStringLiteral("Width in pixels for Index frame")
                                             : QStringLiteral("Width in pixels for Contents frame"));
    });
    connect(pFrameWidthEF, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Turning frames off disables the group and then clears this field. The isEnabled test
        // keeps that empty text from being taken as a bad width and filled in again.
        if (!inited || !pFrameWidthEF->isEnabled())
            return;
        const double width = Utilities::Val(text);
        // With a last good width of 200, typing 0 puts 200 back. That setText sends textChanged
        // again, so the inner call posts 200 before the outer one goes on to save the preference.
        if (width > 0) {
            FramePanelWidth = Utilities::ToInt32(width);
            Post(QStringLiteral("FrameWidthValue"), width);
        } else {
            // A width must be above 0: the last good one comes back.
            pFrameWidthEF->setText(Utilities::FormatAsInteger(FramePanelWidth));
        }
        // Read from the field and not from text, which may hold the refused value.
        Preferences::SetIntegerValue(PreferenceKeys::kFrameFixedWidth, Utilities::IntegerVal(pFrameWidthEF->text()));
    });
    connect(pNavTopPaddingFld, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!inited || !pNavTopPaddingFld->isEnabled())
            return;
        // Unlike the width, a padding of 0 is accepted and stored.
        NavFrameTopPadding = Utilities::IntegerVal(text);
        Post(QStringLiteral("NavFrameTopPadding"), Utilities::Val(text));
        Preferences::SetIntegerValue(PreferenceKeys::kNavFrameTopPadding, NavFrameTopPadding);
    });
    connect(pContentsTopPaddingFld, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!inited || !pContentsTopPaddingFld->isEnabled())
            return;
        ContentFramePadding = Utilities::IntegerVal(text);
        Post(QStringLiteral("contentframetoppadding"), Utilities::Val(text));
        Preferences::SetIntegerValue(PreferenceKeys::kContentFrameTopPadding, ContentFramePadding);
    });
    connect(pTableCheck, &QCheckBox::toggled, this, [this](bool on) {
        // Runs before the inited test so that init can rely on it to enable and fill the width
        // field when it checks the box.
        SetTableWidthControls(on);
        if (!inited)
            return;
        Post(QStringLiteral("TableCheck"), on);
        Preferences::SetBooleanValue(PreferenceKeys::kUseTableToConstrainWidths, on);
    });
    connect(pTableWidthEF, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!inited)
            return;
        const double width = Utilities::Val(text);
        // Turning the box off clears the field, and this return keeps the empty text from
        // replacing TableWidth.
        if (width <= 0)
            return;
        // The width shown again after "Constrain width" is turned off and on is the last one typed.
        TableWidth = Utilities::ToInt32(width);
        Post(QStringLiteral("TableWidthValue"), width);
        Preferences::SetIntegerValue(PreferenceKeys::kTableWidthPixels, TableWidth);
    });
}

void HTMLFormatContainer::Post(const QString& key, const QVariant& value)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, key, value);
}

// Returns an empty string when there is no book or neither feature is on, which callers take as
// nothing to ask.
QString HTMLFormatContainer::FramesQuestion(const BookSettings* book)
{
    if (book == nullptr || (!book->AppleNavLinks && !book->ContentsOnHomePage))
        return {};
    QString message;
    if (book->AppleNavLinks)
        message = QStringLiteral("The Apple Help-style navigation box ");
    if (book->ContentsOnHomePage) {
        message += message.isEmpty() ? QStringLiteral("The ") : QStringLiteral("and the ");
        message += QStringLiteral("contents on Home page ");
    }
    message += QStringLiteral("feature");
    // With both features on, the text reads "The Apple Help-style navigation box and the contents
    // on Home page features are not available". With only the second, it reads "The contents on
    // Home page feature is not available".
    message += book->AppleNavLinks && book->ContentsOnHomePage ? QStringLiteral("s are ") : QStringLiteral(" is ");
    message += QStringLiteral("not available when the Frames option is selected. Are you sure you want to proceed?");
    return message;
}

// Goes through the checkbox, so a new state runs FrameCheck_Action and is posted and saved, while
// an equal state sends no signal and does nothing.
void HTMLFormatContainer::SetFrames(bool on) { pFrameCheck->setChecked(on); }

// Connected to toggled with no inited test, so a change of state made by init or SetFrames is
// posted and saved just like one made by the writer.
void HTMLFormatContainer::FrameCheck_Action(bool on)
{
    SetFrameWidthControls(on);
    Post(QStringLiteral("FrameCheck"), on);
    Preferences::SetBooleanValue(PreferenceKeys::kUseFrames, on);
}

void HTMLFormatContainer::SetFrameWidthControls(bool on)
{
    // The group is switched before the texts change, because the field handlers test isEnabled.
    // When it goes off, clearing the fields is ignored and the members keep their values. When it
    // comes on, the restored values pass through the handlers and, once inited is set, are posted.
    pFramesGrouper->setEnabled(on);
    if (!on) {
        for (NumsOnlyEditField* field : { pFrameWidthEF, pNavTopPaddingFld, pContentsTopPaddingFld })
            field->setText(QString());
        return;
    }
    pFrameWidthEF->setText(Utilities::FormatAsInteger(FramePanelWidth));
    pNavTopPaddingFld->setText(Utilities::FormatAsInteger(NavFrameTopPadding));
    pContentsTopPaddingFld->setText(Utilities::FormatAsInteger(ContentFramePadding));
}

void HTMLFormatContainer::SetTableWidthControls(bool on)
{
    pTableWidthEF->setEnabled(on);
    pTableLabel->setEnabled(on);
    // The shown text comes from TableWidth, so a width of 500 disappears when the box is turned
    // off and returns when it is turned on.
    pTableWidthEF->setText(on ? Utilities::FormatAsInteger(TableWidth) : QString());
}

// A null book leaves the page and its members unchanged. The book's pointer is kept for the frames
// question, so the book must stay alive while the page uses it.
void HTMLFormatContainer::init(BookSettings* newBook)
{
    if (newBook == nullptr)
        return;
    book = newBook;
    // A stored width of 0 means the book has none, and the preference stands in.
    FramePanelWidth = book->FrameFixedWidthPixels != 0 ? book->FrameFixedWidthPixels
                                                       : Preferences::IntegerValue(PreferenceKeys::kFrameFixedWidth, 0);
    const qint32 navPadding = Preferences::IntegerValue(PreferenceKeys::kNavFrameTopPadding, 0);
    // The book's padding wins unless it is 0 and the preference is at least 1. With a preference
    // of 20, a book holding 0 gives 20 and a book holding 5 gives 5. The contents padding below
    // follows the same rule.
    NavFrameTopPadding = book->NavFrameTopPadding == 0 && navPadding >= 1 ? navPadding : book->NavFrameTopPadding;
    const qint32 contentPadding = Preferences::IntegerValue(PreferenceKeys::kContentFrameTopPadding, 0);
    ContentFramePadding
        = book->ContentFrameTopPadding == 0 && contentPadding >= 1 ? contentPadding : book->ContentFrameTopPadding;
    pFrameCheck->setChecked(book->UseFrames);
    // Needed even after setChecked, which sends no signal when the box already had this state and
    // would leave the fields showing the previous values.
    SetFrameWidthControls(pFrameCheck->isChecked());
    // Any value other than 1 selects the navigation frame, which keeps the index inside the pair
    // of buttons.
    const int pane = book->FrameFixedWidthPane == 1 ? 1 : 0;
    pFrameWidthBtn.at(size_t(pane))->setChecked(true);
    // Set before the box is checked, because checking it writes TableWidth into the field.
    TableWidth = book->TableWidthPixels != 0 ? book->TableWidthPixels
                                             : Preferences::IntegerValue(PreferenceKeys::kTableWidthPixels, 0);
    pTableCheck->setChecked(book->UseTableToContrainWidth);
    // Set last, so the first loading of the radio buttons, number fields and table box is not
    // posted or saved as if the writer had typed it.
    inited = true;
}
