/*
 * Builds the book settings window and passes edits between its pages and a SettingsSession, which
 * holds the book being edited. Loading a book replaces the session and then selects the target;
 * the popup's change signal stores the target, sets the chooser's rows and rebuilds pages 5 and 6,
 * and FillPages fills the rest. After that the pages post each edit through HandleSettingsPost,
 * and CheckButton asks the session whether Save may be pressed. Save writes through the session
 * and Cancel leaves it unwritten; both end in CloseWindow, after which the window deletes itself.
 */
#include "windows/settings/winSettings.h"

#include "foundation/UserPrompts.h"
#include "foundation/Utilities.h"
#include "model/BookSettings.h"
#include "platform/FilesAndFolders.h"
#include "ui/BookSettingsHost.h"
#include "ui/PreferencesHost.h"
#include "ui/controls/ShowHelpBtn.h"
#include "ui/dialogs/FocusedButtonReturn.h"
#include "ui/dialogs/OKCancelCC.h"
#include "windows/settings/AppleBundleSettingsCC.h"
#include "windows/settings/AppleHelpViewerSettingsCC.h"
#include "windows/settings/CHMContentContainer.h"
#include "windows/settings/CHMFormatContainer.h"
#include "windows/settings/FontSettingsBookContainer.h"
#include "windows/settings/HTMLContentContainer.h"
#include "windows/settings/HTMLContentsStyleCC.h"
#include "windows/settings/HTMLFormatContainer.h"
#include "windows/settings/KeyWordAutoGenContainer.h"
#include "windows/settings/LinkFormatContainer.h"
#include "windows/settings/PageNavigationContainer.h"
#include "windows/settings/PendingDocumentFonts.h"
#include "windows/settings/SettingsChecks.h"
#include "windows/settings/SettingsFileDialogs.h"
#include "windows/settings/SettingsFolderContainer.h"
#include "windows/settings/SettingsOptionCC.h"
#include "windows/settings/SettingsTitleContainer.h"
#include "windows/settings/StyleGlossaryContainer.h"
#include "windows/settings/UpDownArrowsWin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <utility>

namespace {

// The whole list is the Apple target's. SetOptions cuts the other targets' lists from its front,
// the first 7 entries or the first 9, so an entry inserted early changes what every target shows.
const QStringList kAppleRows = { QStringLiteral("Folders"), QStringLiteral("Libraries"), QStringLiteral("Text"),
    QStringLiteral("HTML Links"), QStringLiteral("Keyword Auto-gen"), QStringLiteral("Format"),
    QStringLiteral("Contents Location"), QStringLiteral("Contents Format"), QStringLiteral("Navigation Links"),
    QStringLiteral("Apple Settings"), QStringLiteral("Apple Bundle") };

bool SameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

// Indexed by page number. Entries 0 to 4 serve every target; for the later pages tp_Change looks
// at the target first, and CHM has topics of its own for pages 5 and 6.
const QString winSettings::kTopics[kPageCount]
    = { QStringLiteral("Setting the Help Book target"), QStringLiteral("Setting Help book default libraries"),
          QStringLiteral("Setting text characteristics"), QStringLiteral("Setting HTML link characteristics"),
          QStringLiteral("Setting keyword auto-generation rules"), QStringLiteral("Contents Location options"),
          QStringLiteral("Format options"), QStringLiteral("Contents Format options"),
          QStringLiteral("Navigation Link options"), QStringLiteral("Apple Settings"), QStringLiteral("Apple Bundle") };

// The session is made before BuildControls runs, because the page containers receive this window
// as their host and its accessors dereference pSession. Without a fonts host pPendingFonts stays
// null, so each use of it has to test for that.
winSettings::winSettings(
    BookSettingsHost& host, MenusHost* help, DocumentFontsHost* fonts, UserPrompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , pHost(host)
    , pHelp(help)
    , pFonts(fonts)
    , pPrompts(prompts)
    , pSession(std::make_unique<SettingsSession>(host, fonts, prompts))
    , pPendingFonts(fonts != nullptr ? std::make_unique<PendingDocumentFonts>(*fonts) : nullptr)
{
    setObjectName(QStringLiteral("winSettings"));
    setWindowTitle(QStringLiteral("Untitled"));
    // The controls are placed by fixed coordinates inside these 700 by 385 pixels; no layout would
    // move them if the size changed.
    setFixedSize(700, 385);
    FocusedButtonReturn::Install(this);
    BuildControls();
}

// Defined here because the header only forward-declares PendingDocumentFonts, and unique_ptr needs
// the complete type to delete it.
winSettings::~winSettings() = default;

void winSettings::BuildControls()
{
    pChooser = new SettingsOptionCC(this);
    pChooser->setGeometry(0, 0, 110, 385);
    pBtns = new OKCancelCC(this);
    pBtns->setGeometry(0, 335, 700, 40);
    pBtns->OKBtn()->setText(QStringLiteral("Save"));
    pBtns->OKBtn()->setDefault(true);
    // Save stays off until CheckButton finds a target selected and the session allows saving.
    pBtns->EnableOKBtn(false);
    pTp = new QStackedWidget(this);
    pTp->setGeometry(110, 51, 590, 280);
    pHelpBtn = new ShowHelpBtn(pHelp, this);
    pHelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    pHelpBtn->setAccessibleName(QStringLiteral("Help"));
    pHelpBtn->move(124, 343);
    // Until another page is shown the button tells how a settings file is made; tp_Change
    // follows the pages from there.
    pHelpBtn->HelpID = pHelpBtn->WinHelp = pHost.GetHelpID(QStringLiteral("Creating a settings file"));
    // Shown again by TargetPop_Change or CheckButton, once there is a target.
    pHelpBtn->hide();
    pSaveRefusal = new QLabel(this);
    pSaveRefusal->setObjectName(QStringLiteral("SaveRefusal"));
    pSaveRefusal->setGeometry(160, 340, 360, 30);
    pSaveRefusal->setWordWrap(true);
    QFont small = pSaveRefusal->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    pSaveRefusal->setFont(small);
    pLbl = new QLabel(QStringLiteral("Display target:"), this);
    pLbl->setGeometry(146, 15, 92, 20);
    pLbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pTargetPop = new QComboBox(this);
    pTargetPop->setGeometry(250, 14, 296, 22);
    pTargetPop->setToolTip(QStringLiteral("Mode for displaying final content"));
    pTargetPop->setAccessibleName(QStringLiteral("Display target"));
    pLbl->setBuddy(pTargetPop);
    {
        const QSignalBlocker blocker(pTargetPop);
        // The Apple target has to stay first: initNewBook selects index 0, and SetPopupIndex falls
        // back to it. Adding items to an empty combo box selects the first one, so the selection
        // is then cleared to -1, which stands for no target yet.
        pTargetPop->addItems({ kAppleTarget, kCHMTarget, kWebTarget });
        pTargetPop->setCurrentIndex(-1);
    }
    setTabOrder(pChooser, pBtns);
    setTabOrder(pBtns, pTp);
    setTabOrder(pTp, pHelpBtn);
    setTabOrder(pHelpBtn, pTargetPop);

    pFolderCont = new SettingsFolderContainer(*this);
    pSettingsCont = new StyleGlossaryContainer(*this);
    pTextCont = new FontSettingsBookContainer(*this);
    pHTMLLinkCont = new LinkFormatContainer(*this);
    pKeywordAutoGenCont = new KeyWordAutoGenContainer(*this);
    pHTMLContentsCC = new HTMLContentsStyleCC(*this);
    // The dialog lives for one modal run. Mind the order: the arguments go in as up, down and the
    // pair comes back as down, up.
    pHTMLContentsCC->ChooseUpDownFiles = [this](const QString& up, const QString& down) {
        UpDownArrowsWin dialog(pPrompts, Dialogs(), this);
        return dialog.init(up, down);
    };
    pNavOptions = new PageNavigationContainer(*this);
    // The position in this array is the page number that FillPages, SetUpPanel and tp_Change use.
    // The two plain widgets at 5 and 6 are holders; ShowInfoContainer puts a container for the
    // current target into each.
    pPages = { pFolderCont, pSettingsCont, pTextCont, pHTMLLinkCont, pKeywordAutoGenCont, new QWidget, new QWidget,
        pHTMLContentsCC, pNavOptions, new AppleHelpViewerSettingsCC(*this), new AppleBundleSettingsCC(*this) };
    pKeywordAutoGenCont->ShowPrefsTab = [this](int tab) { ShowPrefsTab(tab); };
    for (int page = 0; page < kPageCount; ++page) {
        if (pPages.at(page) == nullptr)
            pPages.at(page) = new QWidget;
        // The stack becomes the parent of the page and so owns it.
        pTp->addWidget(pPages.at(page));
    }

    connect(pChooser, &SettingsOptionCC::OptionListChanged, this, [this](int page) {
        if (page < 0 || page >= kPageCount || pTp->currentIndex() == page)
            return;
        // No control of the page being left keeps the keys: the list takes them, and keeps them
        // while the arrow keys go from page to page. Keys elsewhere (the target) stay there.
        const bool pageHadKeys = pTp->isAncestorOf(QApplication::focusWidget());
        pTp->setCurrentIndex(page);
        if (pageHadKeys)
            pChooser->setFocus(Qt::OtherFocusReason);
    });
    // Connected only after the pages are added: the first addWidget makes page 0 current and emits
    // currentChanged, and tp_Change would then replace the help topic set above.
    connect(pTp, &QStackedWidget::currentChanged, this, &winSettings::tp_Change);
    connect(pBtns, &OKCancelCC::HandleOKPress, this, &winSettings::btns_HandleOKPress);
    connect(pBtns, &OKCancelCC::HandleCancelPress, this, &winSettings::btns_HandleCancelPress);
    connect(pTargetPop, &QComboBox::currentIndexChanged, this, &winSettings::TargetPop_Change);
}

QWidget* winSettings::Page(int page) const { return page >= 0 && page < kPageCount ? pTp->widget(page) : nullptr; }

// Dialogs given through SetDialogs win. Otherwise the window makes its own set on the first
// request and keeps it for later ones.
SettingsDialogs& winSettings::Dialogs()
{
    if (pDialogs != nullptr)
        return *pDialogs;
    if (pOwnDialogs == nullptr)
        pOwnDialogs = std::make_unique<SettingsFileDialogs>(this);
    return *pOwnDialogs;
}

// The pages get the pending fonts, not the host itself, so that what they change can still be
// dropped by Cancel. Null when the window was made without a fonts host.
DocumentFontsHost* winSettings::Fonts() { return pPendingFonts.get(); }

QString winSettings::TargetText() const { return pTargetPop->currentText(); }

// --- Loading ---

void winSettings::init(const QString& file)
{
    // Each loading starts afresh: a window opened again on another book edits that book only. The
    // pages hold the earlier book until they are filled again.
    const std::unique_ptr<SettingsSession> previous
        = std::exchange(pSession, std::make_unique<SettingsSession>(pHost, pFonts, pPrompts));
    if (pPendingFonts != nullptr)
        pPendingFonts->Drop();
    pSession->Load(file);
    setWindowTitle(u'"' + Utilities::NameWithoutExtension(file) + QStringLiteral("\" Settings"));
    {
        // Cleared silently so that the selection below counts as a change even if the new book has
        // the same target as the last one. With index 2 left in place, selecting 2 again would
        // emit nothing, and pages 5 and 6 would keep the earlier book.
        const QSignalBlocker blocker(pTargetPop);
        pTargetPop->setCurrentIndex(-1);
    }
    // The flag covers the target's selection as well as the filling. ShowInfoContainer, which runs
    // inside this stretch, restores the value it found, so it does not end the filling early.
    pSession->filling = true;
    SetPopupIndex(Book()->Target());
    CheckIndexFile();
    FillPages(false);
    pSession->filling = false;
    // Selecting the target has already called MakeDirty and CheckButton. Loaded follows once the
    // filling is over, and CheckButton runs again so that Save shows the session's state after it.
    pSession->Loaded(true);
    CheckButton();
    SetOptions();
    const QString warning = SettingsChecks::FolderWarning(Book(), pSourceTold, pDestinationTold);
    ShowWindow();
    if (!warning.isEmpty()) {
        pPrompts.myAlert(warning, true);
        // The alert gives the window back its place in front and its focus.
        ShowWindow();
    }
}

void winSettings::initNewBook(const QString& name, const QString& folder)
{
    // A window that is closing keeps its session; no new book is started in it.
    if (pSession->Closing)
        return;
    // The replaced session lives until this function returns, since the pages still refer to its
    // book while they are being refilled.
    const std::unique_ptr<SettingsSession> previous
        = std::exchange(pSession, std::make_unique<SettingsSession>(pHost, pFonts, pPrompts));
    if (pPendingFonts != nullptr)
        pPendingFonts->Drop();
    pSession->LoadNew(name, folder);
    {
        const QSignalBlocker blocker(pTargetPop);
        pTargetPop->setCurrentIndex(-1);
    }
    // Index 0 is the Apple target. The signal, let through this time, writes the target into the
    // new book and builds pages 5 and 6, so LoadNew has to come first and FillPages afterwards.
    pTargetPop->setCurrentIndex(0);
    setWindowTitle(u'"' + Utilities::NameWithoutExtension(pSession->File()) + QStringLiteral("\" Settings"));
    FillPages(true);
    pSession->Loaded(false);
    SetOptions();
    CheckButton();
    ShowWindow();
}

void winSettings::FillPages(bool newBook)
{
    BookSettings* book = Book();
    // An existing book's Text page and target pages were filled by the target's selection; a new
    // book's Text page is filled again among the others.
    pFolderCont->init(book);
    // Pages that do not implement the container interface, such as the plain holders, are passed
    // over.
    const auto fill = [book](QWidget* page) {
        if (auto* container = dynamic_cast<SettingsContainerInterface*>(page))
            container->init(book);
    };
    // The two cases fill in different orders. After page 0 a new book takes 1, 2, 8, 9, 7, 3, 10
    // and an existing one 8, 1, 9, 7, 3, 10; page 4 comes last in both.
    if (newBook) {
        fill(pSettingsCont);
        fill(pTextCont);
        for (int page : { 8, 9, 7 })
            fill(pPages.at(size_t(page)));
        fill(pHTMLLinkCont);
        fill(pPages.at(10));
    } else {
        for (int page : { 8 })
            fill(pPages.at(size_t(page)));
        fill(pSettingsCont);
        for (int page : { 9, 7 })
            fill(pPages.at(size_t(page)));
        fill(pHTMLLinkCont);
        fill(pPages.at(10));
    }
    fill(pKeywordAutoGenCont);
}

void winSettings::CheckIndexFile()
{
    // A positive answer empties the index file name on the Folders page. init asks after the
    // target is set and before FillPages hands that page the book.
    if (SettingsChecks::CheckIndexFile(Book()))
        pFolderCont->SetIndexFileName(QString());
}

void winSettings::ShowWindow()
{
    show();
    raise();
    activateWindow();
    // Active at once, not when the window manager answers: an alert asked for now belongs to
    // this window and gives it the focus back.
    QApplication::setActiveWindow(this);
    // The window opens on the book's title, all of it selected, so that typing replaces it.
    QLineEdit* title = pFolderCont->TitleCont()->TitleEF();
    title->setFocus(Qt::ActiveWindowFocusReason);
    title->selectAll();
}

void winSettings::SelectChooserRow(int row) { pChooser->SelectRow(row); }

// --- Target and pages ---

void winSettings::SetPopupIndex(const QString& text)
{
    // A text that matches no row, the empty one included, selects row 0. As init has cleared the
    // selection, this also emits the change, and TargetPop_Change writes the Apple target into the
    // edited copy of the book.
    int found = 0;
    for (int row = 0; row < pTargetPop->count(); ++row) {
        if (SameText(pTargetPop->itemText(row), text)) {
            found = row;
            break;
        }
    }
    pTargetPop->setCurrentIndex(found);
}

// The target goes into the book before ShowInfoContainer runs, because the new containers are
// filled from that book. CheckButton comes after MakeDirty so that it asks a session that knows of
// the change.
void winSettings::TargetPop_Change()
{
    if (pSession->Closing)
        return;
    if (Book() != nullptr)
        Book()->Target(TargetText());
    SetOptions();
    ShowInfoContainer();
    pSession->MakeDirty();
    CheckButton();
    pHelpBtn->show();
}

void winSettings::SetOptions()
{
    const QString target = TargetText();
    // Stays empty for a target that is none of the three, and the chooser then gets no rows.
    QStringList rows;
    if (SameText(target, kAppleTarget))
        rows = kAppleRows;
    else if (SameText(target, kCHMTarget))
        rows = kAppleRows.mid(0, 7);
    else if (SameText(target, kWebTarget))
        rows = kAppleRows.mid(0, 9);
    // Only CHM has 7 rows here, against 11 for Apple and 9 for the web. A change to the cut
    // lengths above must keep this test true for CHM alone.
    if (rows.size() == 7)
        rows[6] = QStringLiteral("Search Options");
    pChooser->SetOptions(rows);
    if (SameText(target, kAppleTarget) || SameText(target, kWebTarget))
        pNavOptions->ShowPrintLinkControls();
}

// Rebuilds what depends on the target: the Text page is filled again, and the containers of pages
// 5 and 6 are deleted and made anew. ContainerInited is false while the old ones are being
// replaced.
void winSettings::ShowInfoContainer()
{
    if (pSession->Closing)
        return;
    pSession->ContainerInited = false;
    // The earlier value is put back at the end, since this runs both inside init's filling and
    // alone when the writer picks another target.
    const bool wasFilling = std::exchange(pSession->filling, true);
    pTextCont->init(Book());
    // Deleted at once, not later, so the old containers are gone before their successors exist. On
    // the first run both pointers are null, which delete accepts.
    delete pHTMLFormatCont.data();
    delete pHTMLContentCont.data();
    pHTMLFormatCont = MakeTargetPage(6);
    pHTMLContentCont = MakeTargetPage(5);
    // Filled before SetUpPanel shows them, so they appear with the book's values.
    for (QWidget* cont : { pHTMLFormatCont.data(), pHTMLContentCont.data() }) {
        if (auto* page = dynamic_cast<SettingsContainerInterface*>(cont))
            page->init(Book());
    }
    SetUpPanel(6, pHTMLFormatCont);
    SetUpPanel(5, pHTMLContentCont);
    pSession->filling = wasFilling;
    pSession->ContainerInited = true;
}

QWidget* winSettings::MakeTargetPage(int page)
{
    // The container has no parent until SetUpPanel gives it one. Callers pass 5 or 6; whatever is
    // not 6 yields a contents container.
    if (SameText(TargetText(), kCHMTarget)) {
        if (page == 6)
            return new CHMFormatContainer(*this);
        return new CHMContentContainer(*this);
    }
    if (page == 6)
        return new HTMLFormatContainer(*this);
    auto* contents = new HTMLContentContainer(*this);
    // The callbacks look up pSession and the format container when they are called, not when they
    // are made, so they reach the current ones after a reload or a rebuild.
    contents->NavCSSChanged = [this] { pSession->NavCSSChanged = true; };
    contents->ShowPrefsTab = [this](int tab) { ShowPrefsTab(tab); };
    contents->TurnFramesOff = [this] {
        if (auto* format = qobject_cast<HTMLFormatContainer*>(pHTMLFormatCont.data()))
            format->SetFrames(false);
    };
    return contents;
}

void winSettings::ShowPrefsTab(int tab)
{
    // Without a preferences host the request is dropped silently.
    if (pPrefs != nullptr)
        pPrefs->ShowPreferencesTab(tab);
}

void winSettings::SetUpPanel(int page, QWidget* container)
{
    // Pages 5 and 6 hold their run-time container at the page's origin, at its own size.
    if (container != nullptr && pPages.at(page) != nullptr) {
        // The page owns the container from here on. setParent also hides a widget, hence the show
        // below.
        container->setParent(pPages.at(page));
        container->move(0, 0);
        // A container with no width or no height takes the stack's size, 590 by 280.
        if (container->size().isEmpty())
            container->resize(pTp->size());
        container->show();
    }
    pSession->ContainerInited = true;
}

void winSettings::tp_Change(int page)
{
    // The stack reports -1 when it has no current page.
    if (page < 0 || page >= kPageCount)
        return;
    QString topic;
    // The link font is set up each time the page is shown, not only when the book is loaded.
    if (page == 3)
        pHTMLLinkCont->InitLinkFont();
    if (page <= 4) {
        topic = kTopics[page];
    } else if (Book() != nullptr) {
        const QString target = Book()->Target();
        const bool chm = IsCHMTarget(target);
        const bool apple = SameText(target, kAppleTarget);
        if (page == 5)
            topic = chm ? QStringLiteral("CHM Search options") : kTopics[5];
        else if (page == 6)
            topic = chm ? QStringLiteral("CHM format options") : kTopics[6];
        else if ((page == 7 || page == 8) && !chm)
            topic = kTopics[page];
        else if ((page == 9 || page == 10) && apple)
            topic = kTopics[page];
    }
    // A page without a topic for the target leaves the button on its last one. Page 7 under CHM,
    // for example, matches no branch above.
    if (topic.isEmpty())
        return;
    pHelpBtn->HelpID = pHelpBtn->WinHelp = pHost.GetHelpID(topic);
}

// --- Posts ---

void winSettings::HandleSettingsPost(SettingsPosts::Handler handler, const QString& key, const QVariant& value)
{
    // A post that the session turns down changes nothing here: neither the contents page nor the
    // Save button is touched.
    if (!pSession->Post(handler, key, value))
        return;
    // The contents page follows the frames setting at once.
    if (handler == SettingsPosts::Handler::HTMLContainer
        && key.compare(QStringLiteral("FrameCheck"), Qt::CaseInsensitive) == 0) {
        // Under CHM page 5 holds another class, so the cast gives null and the step is skipped.
        if (auto* contents = qobject_cast<HTMLContentContainer*>(pHTMLContentCont.data()))
            contents->SetHomeContents(Book());
    }
    CheckButton();
}

// This handler and the five after it differ only in the tag they pass, which tells the session
// which group of settings the key belongs to.
void winSettings::HandleCHMContainerSettings(const QString& key, const QVariant& value)
{
    HandleSettingsPost(SettingsPosts::Handler::CHMContainer, key, value);
}

void winSettings::HandleFolderSettingsChange(const QString& key, const QVariant& value)
{
    HandleSettingsPost(SettingsPosts::Handler::FolderSettings, key, value);
}

void winSettings::HandleFontSettingsChange(const QString& key, const QVariant& value)
{
    HandleSettingsPost(SettingsPosts::Handler::FontSettings, key, value);
}

void winSettings::HandleHTMLContainerSettings(const QString& key, const QVariant& value)
{
    HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, key, value);
}

void winSettings::HandleLinkStyleContainerSettings(const QString& key, const QVariant& value)
{
    HandleSettingsPost(SettingsPosts::Handler::LinkStyleContainer, key, value);
}

void winSettings::HandleMetaDataAutoGenSettings(const QString& key, const QVariant& value)
{
    HandleSettingsPost(SettingsPosts::Handler::MetaDataAutoGen, key, value);
}

void winSettings::IndexPageDeleted(const IndexPages::Entry& entry)
{
    // The deletion is only noted in the session, from which PendingIndexPages hands it back to the
    // pages. It does not pass through Post, so the dirty mark and the button check are made here.
    pSession->pendingDeletions.append(entry);
    pSession->MakeDirty();
    CheckButton();
}

std::optional<QStringList> winSettings::GetSetFiles(const QString& kind)
{
    const auto names = SettingsChecks::GetSetFiles(Globals::GetLibraryFilesFolder(), kind);
    // No value means the sets could not be read. An empty list is a valid answer and raises no
    // alert.
    if (!names)
        pPrompts.myAlert(QStringLiteral("There is a problem accessing saved sets."), false);
    return names;
}

void winSettings::CheckButton()
{
    // Without a target the button, the refusal text and the help button stay as they are.
    if (pTargetPop->currentIndex() < 0 || TargetText().isEmpty())
        return;
    pBtns->EnableOKBtn(pSession->SaveEnabled());
    pSaveRefusal->setText(pSession->SaveRefusal());
    pHelpBtn->show();
}

// --- Save and Cancel ---

void winSettings::btns_HandleOKPress()
{
    // A failed bundle check leaves the window open with nothing saved.
    if (!SettingsChecks::CheckBundleValues(Book()))
        return;
    const qint32 result = pSession->SaveChanges(TargetText());
    // The fonts follow the settings: they are committed after SaveChanges, and only when it
    // answers 1. FinishSave receives the result whatever it is, and the window closes in each
    // case.
    if (result == 1 && pPendingFonts != nullptr)
        pPendingFonts->Commit();
    pSession->FinishSave(result);
    CloseWindow();
}

void winSettings::btns_HandleCancelPress()
{
    // Nothing of the window reaches the book, and the project window stays as it was, also after
    // a folder was told invalid: the book it shows is the one it loaded.
    if (pPendingFonts != nullptr)
        pPendingFonts->Drop();
    CloseWindow();
}

void winSettings::CloseWindow()
{
    // Set before close(), which calls closeEvent directly; otherwise the event would be ignored
    // and the window would stay.
    pClosingByButton = true;
    close();
}

void winSettings::closeEvent(QCloseEvent* event)
{
    // Only Save and Cancel close the window.
    if (!pClosingByButton) {
        event->ignore();
        return;
    }
    pSession->Close();
    event->accept();
    // Deferred because this usually runs inside a signal of one of the window's own buttons, which
    // must return before the button is destroyed. Pointers to the window are not to be kept past
    // this point.
    deleteLater();
}

void winSettings::keyPressEvent(QKeyEvent* event)
{
    // A plain QWidget, unlike QDialog, does nothing on Escape, so the key is mapped to Cancel
    // here.
    if (event->key() == Qt::Key_Escape) {
        btns_HandleCancelPress();
        return;
    }
    QWidget::keyPressEvent(event);
}
