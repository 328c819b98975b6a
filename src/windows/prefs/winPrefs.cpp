/*
 * Builds a preferences window of five tabs whose controls save each change to the store at once,
 * so closing has nothing left to confirm. The constructor builds the pages, then Load fills the
 * controls from the store, and only after that ConnectControls attaches the handlers that save.
 * pChecks ties the check boxes to their keys: the page builders fill it, and Load and
 * ConnectControls walk through it. The help topic follows the current tab.
 */
#include "windows/prefs/winPrefs.h"

#include "foundation/Utilities.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/AppHost.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/ColorRect.h"
#include "ui/controls/FontAndSizeCC.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/controls/SizePopupMenu.h"
#include "ui/dialogs/FocusedButtonReturn.h"
#include "ui/dialogs/OKCancelCC.h"
#include "ui/fields/NumsOnlyEditField.h"
#include "windows/prefs/PrefsRules.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>

namespace {

namespace Keys = PreferenceKeys;

// The layout's positions are the window's; a tab page starts this far into it.
constexpr QPoint kPageOrigin(12, 46);

// Turns window coordinates into page coordinates and stops at 0, so that nothing starts off the
// page. (30, 71) becomes (18, 25), and (10, 174) becomes (0, 128), since 10 - 12 would fall below
// 0. Width and height are passed through.
QRect OnPage(int left, int top, int width, int height)
{
    return { std::max(0, left - kPageOrigin.x()), std::max(0, top - kPageOrigin.y()), width, height };
}

QCheckBox* CheckBox(
    QWidget* page, const QString& name, const QString& text, const QRect& bounds, const QString& tip = QString())
{
    auto* box = new QCheckBox(text, page);
    box->setObjectName(name);
    box->setGeometry(bounds);
    box->setToolTip(tip);
    return box;
}

// The panel's folders and the programs in them. The file system model's own permission filter
// hides every readable file when asked for executable ones, so the choice is made here.
class ApplicationsOnly final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // With a source other than a file system model there is no file to ask about, so the row
        // is let through.
        if (files == nullptr)
            return true;
        // row and parent belong to the source model, so the index is made by that model and not by
        // this proxy.
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        // Folders pass as well, or the user could not walk down to a program in another folder.
        return info.isDir() || info.isExecutable();
    }
};

QLabel* Label(QWidget* page, const QString& text, const QRect& bounds)
{
    auto* label = new QLabel(text, page);
    label->setGeometry(bounds);
    return label;
}

// Where the tab's help topic comes from.
const QString kTabTopics[] = { QStringLiteral("Text entry"), QStringLiteral("HTML"), QStringLiteral("RTF"),
    QStringLiteral("Troubleshooting"), QStringLiteral("Updates") };

} // namespace

// helpIDs is called during construction and again on changes of tab, so it must be usable from the
// start. host is used again when "Check Now" is clicked, so it must live as long as the window.
winPrefs::winPrefs(AppHost& host, DocumentFontsHost* fonts, HelpIDLookup helpIDs, QWidget* parent)
    : WinCheckWin(QStringLiteral("winPrefs"), parent)
    , pHost(host)
    , pFonts(fonts)
    , pHelpIDs(std::move(helpIDs))
{
    setObjectName(QStringLiteral("winPrefs"));
    // Closing deletes the window: it has to be created with new, and a plain pointer kept to it is
    // no longer valid afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Preferences"));
    FocusedButtonReturn::Install(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    new WindowMenuBar(MenuDescription::AppMenu(), this, host, host);

    auto* central = new QWidget(this);
    central->setFixedSize(457, 304);
    setCentralWidget(central);
    tp = new QTabWidget(central);
    tp->setObjectName(QStringLiteral("tp"));
    tp->setGeometry(10, 22, 437, 238);
    tp->setDocumentMode(false);
    tp->setUsesScrollButtons(false);
    QFont small = tp->tabBar()->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    tp->tabBar()->setFont(small);
    // builders and captions run in step: entry i builds the page shown under caption i, and
    // kTabTopics follows the same order for the help topics. A further tab needs an entry in all
    // three and a higher loop count. std::function takes the object as first argument of a member
    // pointer, hence the call with this.
    const std::function<void(winPrefs*, QWidget*)> builders[] = { &winPrefs::BuildTextEntryTab, &winPrefs::BuildHTMLTab,
        &winPrefs::BuildRTFTab, &winPrefs::BuildTroubleshootingTab, &winPrefs::BuildUpdatesTab };
    const QString captions[] = { QStringLiteral("Text entry"), QStringLiteral("HTML"), QStringLiteral("RTF"),
        QStringLiteral("Troubleshooting"), QStringLiteral("Updates") };
    for (int i = 0; i < 5; ++i) {
        auto* page = new QWidget(tp);
        builders[i](this, page);
        // Adding the first page makes it current and emits currentChanged. tp_Change uses HelpBtn,
        // which is not created yet, so that signal must stay unconnected until ConnectControls.
        tp->addTab(page, captions[i]);
    }

    btns = new OKCancelCC(central);
    btns->setGeometry(0, 264, 457, 40);
    btns->EnableOKBtn(true);
    // CloseBtn is shown in the place of these buttons; their OK and Cancel signals both just close
    // the window.
    btns->hide();
    HelpBtn = new ShowHelpBtn(&host, central);
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    HelpBtn->setGeometry(10, 272, 22, 22);
    HelpBtn->setAccessibleName(QStringLiteral("Help"));
    // The member is used because the parameter helpIDs has been moved from. This general topic
    // holds until the first change of tab; coming back to the first tab then gives the topic "Text
    // entry" and not this one.
    HelpBtn->HelpID = pHelpIDs(QStringLiteral("Text Window Preferences"));
    HelpBtn->WinHelp = HelpBtn->HelpID;
    // Each setting is stored as it changes, so leaving only closes; the button (and Escape) is
    // there for a writer who does not know File > Close.
    CloseBtn = new QPushButton(QStringLiteral("Close"), central);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    CloseBtn->setGeometry(367, 272, 80, 24);
    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::close);
    // Never shown: it keeps the default text font keys in the store as they are.
    MacFontSize = new FontAndSizeCC(pFonts, central);
    MacFontSize->setGeometry(97, 334, 282, 46);
    MacFontSize->hide();

    // Holds the window to the size its layout asks for, so it cannot be resized by hand; the
    // central widget's fixed 457 by 304 feeds into that size.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    pHandlers.Bind(MenuCommands::kFileClose, [this] {
        close();
        return true;
    });
    // Load runs while no saving handler is attached, so setting the controls does not trigger a
    // save and Load alone decides what is written back.
    Load();
    ConnectControls();
}

// Like the other page builders, this one only creates the controls and registers the check boxes;
// the stored values come in with Load, which relies on the members set here.
void winPrefs::BuildTextEntryTab(QWidget* page)
{
    AutoSaveChk = CheckBox(page, QStringLiteral("AutoSaveChk"), QStringLiteral("Automatically save before previewing"),
        OnPage(30, 71, 256, 20));
    auto* seeAlso = Label(page, QStringLiteral("\"See also\" text:"), OnPage(30, 103, 99, 20));
    SeeAlsoFld = new QLineEdit(page);
    SeeAlsoFld->setObjectName(QStringLiteral("SeeAlsoFld"));
    SeeAlsoFld->setGeometry(OnPage(133, 102, 237, 22));
    // The label has no shortcut letter; as the field's buddy it gives the field its name for
    // screen readers.
    seeAlso->setBuddy(SeeAlsoFld);
    Label(page, QStringLiteral("Translation tag color:"), OnPage(30, 136, 139, 20));
    TranslationColorRect = new ColorRect(page);
    TranslationColorRect->setObjectName(QStringLiteral("TranslationColorRect"));
    TranslationColorRect->setAccessibleName(QStringLiteral("Translation tag color"));
    TranslationColorRect->setGeometry(OnPage(173, 134, 24, 24));
    // The entry in pChecks is what gets the box loaded and saved. A box left out of it would
    // appear on the page, but clicking it would store nothing.
    pChecks.push_back({ AutoSaveChk, Keys::kAutosaveForPreview });
}

void winPrefs::BuildHTMLTab(QWidget* page)
{
    Label(page, QStringLiteral("Substitute"), OnPage(30, 71, 69, 20));
    TabFld = new NumsOnlyEditField(page);
    TabFld->setObjectName(QStringLiteral("TabFld"));
    TabFld->setAccessibleName(QStringLiteral("Spaces for a tab character"));
    TabFld->SetAllowDecimal(false);
    TabFld->SetAllowColons(false);
    // Two characters leave room for counts above 12, so the limit of 12 is not kept by the field
    // but applied by TabSpacesText when the value is loaded.
    TabFld->setMaxLength(2);
    TabFld->setGeometry(OnPage(101, 71, 52, 22));
    Label(page, QStringLiteral("spaces for a tab character"), OnPage(165, 71, 204, 20));
    ConvertSpacesChk = CheckBox(page, QStringLiteral("ConvertSpacesChk"), QStringLiteral("Convert all spaces"),
        OnPage(30, 101, 137, 20),
        QStringLiteral("When exporting and previewing HTML, convert all spaces to the &nbsp; HTML entity to ensure "
                       "they'll display as spaces"));
    TidyErrorsCB = CheckBox(page, QStringLiteral("TidyErrorsCB"), QStringLiteral("Show Tidy errors after exporting"),
        OnPage(30, 133, 226, 20),
        QStringLiteral(
            "Display a window with a summary of all Tidy errors encountered in converting to HTML for export"));
    TidyPreviewChk = CheckBox(page, QStringLiteral("TidyPreviewChk"),
        QStringLiteral("Show Tidy errors after previewing"), OnPage(30, 165, 234, 20),
        QStringLiteral(
            "Display a dialog with a summary of all Tidy errors encountered in converting to HTML for preview"));
    InvisibleItemsChk = CheckBox(page, QStringLiteral("InvisibleItemsChk"),
        QStringLiteral("Remove invisible items on HTML export"), OnPage(30, 197, 275, 20),
        QStringLiteral("When the destination folder is cleared, remove invisible files and folders"));
    pChecks.push_back({ ConvertSpacesChk, Keys::kConvertAllSpaces });
    pChecks.push_back({ TidyErrorsCB, Keys::kTidyExportErrors });
    pChecks.push_back({ TidyPreviewChk, Keys::kTidyPreviewErrors });
    pChecks.push_back({ InvisibleItemsChk, Keys::kRemoveInvisibleItems });
}

// Two boxes here share the caption "Include label" and differ on screen only by their row:
// TitleLabelCheck stands beside the titles box, IDLabelCheck beside the ID numbers box. Each of
// the six boxes has its own key and is stored independently of the others.
void winPrefs::BuildRTFTab(QWidget* page)
{
    Label(page, QStringLiteral("Batch RTF export options:"), OnPage(30, 59, 192, 20));
    RTFTitlesCheck
        = CheckBox(page, QStringLiteral("RTFTitlesCheck"), QStringLiteral("Include titles"), OnPage(30, 91, 106, 20));
    TitleLabelCheck
        = CheckBox(page, QStringLiteral("TitleLabelCheck"), QStringLiteral("Include label"), OnPage(191, 91, 106, 20));
    RTFTIDsCheck = CheckBox(
        page, QStringLiteral("RTFTIDsCheck"), QStringLiteral("Include ID numbers"), OnPage(30, 123, 149, 20));
    IDLabelCheck
        = CheckBox(page, QStringLiteral("IDLabelCheck"), QStringLiteral("Include label"), OnPage(191, 123, 106, 20));
    Label(page, QStringLiteral("Heading text font and size:"), OnPage(30, 155, 192, 20));
    RTFHeadingFontSize = new FontAndSizeCC(pFonts, page);
    RTFHeadingFontSize->setObjectName(QStringLiteral("RTFHeadingFontSize"));
    RTFHeadingFontSize->setGeometry(OnPage(10, 174, 282, 46));
    AddImageCB = CheckBox(
        page, QStringLiteral("AddImageCB"), QStringLiteral("Add image references"), OnPage(30, 232, 163, 20));
    LinkTargetsCB = CheckBox(
        page, QStringLiteral("LinkTargetsCB"), QStringLiteral("Add link targets"), OnPage(205, 232, 121, 20));
    pChecks.push_back({ RTFTitlesCheck, Keys::kRTFTitles });
    pChecks.push_back({ TitleLabelCheck, Keys::kRTFTitleLabels });
    pChecks.push_back({ RTFTIDsCheck, Keys::kRTFIDs });
    pChecks.push_back({ IDLabelCheck, Keys::kRTFIDLabels });
    pChecks.push_back({ AddImageCB, Keys::kRTFImageReferences });
    pChecks.push_back({ LinkTargetsCB, Keys::kRTFLinks });
}

void winPrefs::BuildTroubleshootingTab(QWidget* page)
{
    Label(page, QStringLiteral("Application for viewing preview HTML"), OnPage(28, 71, 246, 20));
    auto* frame = new QFrame(page);
    frame->setGeometry(OnPage(21, 102, 357, 24));
    frame->setFrameShape(QFrame::Box);
    // A plain child widget paints its palette's Window colour only with this switched on, so the
    // white below depends on it. Black text is set along with it because a dark theme's light text
    // would be hard to read on white. The label inside the frame inherits both colours.
    frame->setAutoFillBackground(true);
    QPalette white = frame->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    frame->setPalette(white);
    HTMLEditorNameLbl = new QLabel(frame);
    HTMLEditorNameLbl->setObjectName(QStringLiteral("HTMLEditorNameLbl"));
    // Measured from the frame's own corner, so OnPage does not apply here.
    HTMLEditorNameLbl->setGeometry(6, 2, 345, 20);
    HTMLEditorChooseBtn = new QPushButton(QStringLiteral("Choose"), page);
    HTMLEditorChooseBtn->setObjectName(QStringLiteral("HTMLEditorChooseBtn"));
    HTMLEditorChooseBtn->setAccessibleName(QStringLiteral("Choose application for viewing preview HTML"));
    HTMLEditorChooseBtn->setGeometry(OnPage(292, 136, 80, 20));
}

void winPrefs::BuildUpdatesTab(QWidget* page)
{
    auto* about = Label(page,
        QStringLiteral("Software Update checks for new and updated versions of Quillory by requesting information "
                       "from our website."),
        OnPage(31, 55, 396, 51));
    about->setWordWrap(true);
    chkSUCheckAtStartup = CheckBox(page, QStringLiteral("chkSUCheckAtStartup"),
        QStringLiteral("Check for updates on launch"), OnPage(30, 115, 223, 18));
    btnUpdateCheck = new QPushButton(QStringLiteral("Check Now"), page);
    btnUpdateCheck->setObjectName(QStringLiteral("btnUpdateCheck"));
    btnUpdateCheck->setGeometry(OnPage(166, 151, 125, 20));
    auto* separator = new QFrame(page);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    separator->setGeometry(OnPage(31, 183, 396, 2));
    auto* lastCheck = Label(page, QStringLiteral("Last check:"), OnPage(20, 194, 89, 16));
    lastCheck->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This text and that of lblLastChecked are only placeholders: Load replaces both before the
    // constructor ends, here even with an empty text when no message is stored.
    lblLastThisCheck = Label(page, QStringLiteral("Not checked."), OnPage(113, 194, 314, 16));
    lblLastThisCheck->setObjectName(QStringLiteral("lblLastThisCheck"));
    progUpdates = new QProgressBar(page);
    progUpdates->setGeometry(OnPage(30, 216, 397, 20));
    progUpdates->setRange(0, 100);
    progUpdates->setValue(0);
    progUpdates->hide();
    lblLastChecked = Label(page, QStringLiteral("Last Checked: Never"), OnPage(39, 238, 388, 13));
    lblLastChecked->setObjectName(QStringLiteral("lblLastChecked"));
    QFont small = lblLastChecked->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    lblLastChecked->setFont(small);
    pChecks.push_back({ chkSUCheckAtStartup, Keys::kCheckUpdateAtStartup });
}

void winPrefs::Load()
{
    // Every control writes back the value it shows, so that after the first opening each key
    // holds what the window showed.
    for (const CheckBinding& check : pChecks) {
        // A missing key reads as false and is then stored as false, so the key exists from the
        // first opening on.
        const bool value = Preferences::BooleanValue(check.key, false);
        check.box->setChecked(value);
        Preferences::SetBooleanValue(check.key, value);
    }
    const QString seeAlso = Preferences::StringValue(Keys::kSeeAlsoText, QString());
    SeeAlsoFld->setText(seeAlso);
    Preferences::SetStringValue(Keys::kSeeAlsoText, seeAlso);
    // Only shown, not written back: while nothing is stored the default colour appears here, and
    // the key is first written when the user picks a colour.
    TranslationColorRect->SetFillColor(
        PrefsRules::TranslationColor(Preferences::StringValue(Keys::kTranslationTagColor, QString())));
    TabFld->setText(PrefsRules::TabSpacesText(Preferences::IntegerValue(Keys::kTabSpaces, 0)));
    // Stores the number read back from the field, not the one that was loaded. A missing key reads
    // as 0, shows "2" and is stored as 2; a stored 20 also ends up as 2, and a stored 8 stays 8.
    Preferences::SetIntegerValue(Keys::kTabSpaces, PrefsRules::TypedInteger(TabFld->text()));

    RTFHeadingFontSize->init(
        Preferences::StringValue(Keys::kRTFSaveFont, QString()), Preferences::IntegerValue(Keys::kRTFTextSize, 0));
    // The size is taken from the menu after init has set it, so the store gets the size on show
    // even where that differs from the one passed in.
    Preferences::SetIntegerValue(
        Keys::kRTFTextSize, PrefsRules::TypedInteger(RTFHeadingFontSize->SizeMenu()->currentText()));
    MacFontSize->init(Preferences::StringValue(Keys::kDefaultTextFont, QString()),
        Preferences::IntegerValue(Keys::kDefaultTextSize, 0));

    HTMLEditorNameLbl->setText(PrefsRules::ViewerAppShown(Preferences::StringValue(Keys::kHTMLViewerApp, QString())));
    lblLastThisCheck->setText(Preferences::StringValue(Keys::kLastUpdateMessage, QString()));
    lblLastChecked->setText(PrefsRules::LastCheckedText(Preferences::StringValue(Keys::kLastUpdateCheck, QString())));
}

// Must run once and after all the page builders, since a box added to pChecks later would get no
// handler; a second run would connect the lambdas again and save each change twice.
void winPrefs::ConnectControls()
{
    connect(tp, &QTabWidget::currentChanged, this, &winPrefs::tp_Change);
    for (const CheckBinding& check : pChecks) {
        // The handler holds its own copy of the key, so it depends neither on the loop variable,
        // which is gone by the time of a click, nor on where pChecks keeps its entries.
        connect(check.box, &QCheckBox::toggled, this,
            [key = check.key](bool checked) { Preferences::SetBooleanValue(key, checked); });
    }
    // Saves on each change of the text and not at the end of editing, so closing the window
    // straight after typing loses nothing.
    connect(SeeAlsoFld, &QLineEdit::textChanged, this,
        [](const QString& text) { Preferences::SetStringValue(Keys::kSeeAlsoText, text); });
    // Typing 10 stores 1 and then 10. The number is stored as typed: 40 stays 40 in the store
    // until the next opening, when Load shows 2 and writes 2 back. An emptied field stores 0,
    // which also comes back as 2.
    connect(TabFld, &QLineEdit::textChanged, this,
        [](const QString& text) { Preferences::SetIntegerValue(Keys::kTabSpaces, PrefsRules::TypedInteger(text)); });
    connect(RTFHeadingFontSize, &FontAndSizeCC::FontChange, this,
        [](const QString& font) { Preferences::SetStringValue(Keys::kRTFSaveFont, font); });
    // The size arrives as text and is read like the tab count, so a text that starts with no
    // number stores 0.
    connect(RTFHeadingFontSize, &FontAndSizeCC::SizeChange, this,
        [](const QString& size) { Preferences::SetIntegerValue(Keys::kRTFTextSize, PrefsRules::TypedInteger(size)); });
    connect(TranslationColorRect, &ColorRect::Pressed, this, &winPrefs::TranslationColorRect_MouseUp);
    connect(HTMLEditorChooseBtn, &QPushButton::clicked, this, &winPrefs::HTMLEditorChooseBtn_Action);
    connect(btnUpdateCheck, &QPushButton::clicked, this, [this] { pHost.HandleCheckForUpdates(true); });
    connect(btns, &OKCancelCC::HandleOKPress, this, &QWidget::close);
    connect(btns, &OKCancelCC::HandleCancelPress, this, &QWidget::close);
}

void winPrefs::Open() { AutoSizePosition = true; }

// Serves a new window as well as one already open: show() alone does not bring a visible window to
// the front, hence the two calls after it. A change of tab also sets the help topic through
// tp_Change, and an index without a tab leaves the current one in place.
void winPrefs::ShowTab(int index)
{
    tp->setCurrentIndex(index);
    show();
    raise();
    activateWindow();
}

// Changes the label only. The stored message is not touched here, so a window opened later shows
// what the store holds under kLastUpdateMessage.
void winPrefs::SetLastThisCheck(const QString& when) { lblLastThisCheck->setText(when); }

void winPrefs::tp_Change(int index)
{
    // The tab widget reports -1 when it has no current tab, and the upper bound keeps a tab
    // without an entry in kTabTopics from reading past the table. In both cases the earlier help
    // topic stays.
    if (index < 0 || index >= int(std::size(kTabTopics)))
        return;
    HelpBtn->HelpID = pHelpIDs(kTabTopics[index]);
    HelpBtn->WinHelp = HelpBtn->HelpID;
}

void winPrefs::TranslationColorRect_MouseUp()
{
    const QColor chosen = QColorDialog::getColor(QColor::fromRgb(TranslationColorRect->FillColor().rgb), this,
        QStringLiteral("Select a color for translation tag text"), QColorDialog::DontUseNativeDialog);
    // Cancel gives an invalid colour; the rectangle and the store then keep what they had.
    if (!chosen.isValid())
        return;
    const Color color = Color::FromRGB(chosen.red(), chosen.green(), chosen.blue());
    TranslationColorRect->SetFillColor(color);
    // The text form must stay one that Utilities::StringToColor can read, because TranslationColor
    // passes it there at the next opening.
    Preferences::SetStringValue(Keys::kTranslationTagColor, Utilities::ColorToString(color));
}

void winPrefs::HTMLEditorChooseBtn_Action()
{
    QFileDialog panel(this, QStringLiteral("Choose Text Editor"), QStringLiteral("/usr/bin"));
    // Has to come before setProxyModel: the proxy works only in Qt's own dialog, and with a native
    // one the list would not be narrowed to programs.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::ExistingFile);
    panel.setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Files);
    // The panel owns the proxy and stands on the stack, so both are gone when this method returns.
    panel.setProxyModel(new ApplicationsOnly(&panel));
    panel.setLabelText(QFileDialog::LookIn, QStringLiteral("Choose a text editor for viewing Preview HTML"));
    if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty())
        return;
    // Tested again below because a path can also be typed into the panel, past the filter of
    // ApplicationsOnly. A choice that is no executable file is dropped without a message, and the
    // earlier program stays.
    const QFileInfo chosen(panel.selectedFiles().constFirst());
    // The preview finds the program on the search path by this name.
    if (!chosen.isFile() || !chosen.isExecutable())
        return;
    // The folder is left out: choosing /usr/bin/viewer stores "viewer".
    Preferences::SetStringValue(Keys::kHTMLViewerApp, chosen.fileName());
    HTMLEditorNameLbl->setText(chosen.fileName());
}

// Gets the key only when the control with the focus has not used it. A main window, unlike a
// QDialog, does not close on Escape by itself; Escape with a modifier goes on to the base class
// like other keys.
void winPrefs::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    WinCheckWin::keyPressEvent(event);
}

// Belongs with the kFileClose handler bound in the constructor: this enables the menu item, and
// that handler does the closing.
void winPrefs::EnableMenuItems(MenuState& state) { state.Enable(MenuCommands::kFileClose, true); }
