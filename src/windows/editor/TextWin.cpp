/*
 * Runs the window that edits one page: it builds the controls, loads the page from its source
 * file, passes commands to the editing core and saves the result. After the constructor, init()
 * must run; ReadPage() fills pData from disk and ShowReadPage() copies it into the text area and
 * the core's state. SaveFile() goes the other way, from the live state into pData and then to the
 * store. If the constructor lacks something it needs, pCore stays null, which many methods test.
 * Closing runs through ConfirmSave() and closeEvent(), which share the Ignore, isClosing and
 * pDiscardAtClose flags.
 */
#include "windows/editor/TextWin.h"

#include "export/PagePreview.h"
#include "foundation/TextHelpers.h"
#include "html/ConvertContext.h"
#include "html/HTMLUtils.h"
#include "html/PageRendering.h"
#include "model/BookFolders.h"
#include "model/BookSettings.h"
#include "model/DeletedPage.h"
#include "model/GlossaryEntry.h"
#include "model/ImageTags.h"
#include "model/LibraryStore.h"
#include "model/ModelContext.h"
#include "model/PageFiles.h"
#include "model/PlaceholderCheck.h"
#include "model/StyleDef.h"
#include "platform/FilesAndFolders.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "rtf/SaveRTFThread.h"
#include "translation/TranslationMarkup.h"
#include "ui/MenuCommands.h"
#include "ui/MenuDescription.h"
#include "ui/MenuState.h"
#include "ui/SpellHighlighter.h"
#include "ui/WindowMenuBar.h"
#include "ui/controls/HCMenu.h"
#include "widgets/StyledTextFormat.h"
#include "windows/editor/QuickStyleCheck.h"
#include "windows/editor/TextWinEditField.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The find-in-list button's magnifying glass, drawn so that it needs no icon theme.
QIcon Magglass()
{
    QPixmap picture(16, 16);
    // A new pixmap's pixels are undefined until it is filled, so the transparent fill must come
    // before any drawing.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 2));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    painter.setPen(QPen(QColor(60, 60, 60), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9.5, 9.5), QPointF(14, 14));
    return QIcon(picture);
}

} // namespace

// Builds the window but loads nothing: the page is read by init(). The order below matters,
// because later objects keep references to earlier ones.
TextWin::TextWin(FolderRefPtr ref, std::shared_ptr<BookSettings> pageBook, TextWinHosts hosts, QWidget* parent)
    : WinCheckWin(QStringLiteral("TextWin"), parent)
    , pHosts(std::move(hosts))
{
    // The window deletes itself once a close is accepted. The deletion is deferred, so code that
    // calls close() may still return normally, but nobody may keep a plain pointer to the window
    // beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Untitled"));
    resize(600, 450);
    setMinimumSize(560, 300);
    // A missing book, page, model, prompt or clip host, or a source file that is not there, ends
    // the construction here. The window then has no controls and no core, and init() returns
    // false.
    if (!pageBook || !ref || pHosts.model == nullptr || pHosts.prompts == nullptr || pHosts.clips == nullptr
        || !QFileInfo::exists(ref->SourceFile(*pHosts.model)))
        return;
    book = std::move(pageBook);
    pSourceRef = std::move(ref);
    BuildControls();
    // The finder and the core both work on this text area, and the core also takes the strips made
    // in BuildControls(), so both must exist before the next lines.
    pArea = std::make_unique<TextEditTextArea>(pEf);
    pFind = std::make_unique<EditorFind>(*pArea, *this);
    pCore = std::make_unique<PageEditorCore>(
        *pArea, *pHosts.prompts, *pStrips, *pHosts.clips, [this] { return pTicks(); });
    if (PageEditorHost* host = pHosts.editor)
        pCore->init([host](const QString& abbreviation) { return host->GlossaryEntryFor(abbreviation); });
    pCore->SetLibrary(pHosts.library, pHosts.lastStyle);
    ConnectLinks();
    EditorHooks& hooks = pCore->context.hooks;
    hooks.dirtyChanged = [this](bool dirty) { IsDirty(dirty); };
    hooks.optionKeyDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); };
    // The image hooks may be set before pImages exists: they capture the window and look the
    // member up when they run, not now.
    hooks.DeleteImage = [this](const QString& fileName, bool isMovie) { pImages->DeleteImage(fileName, isMovie); };
    hooks.EditImage = [this](const ImageRef& image) { pImages->EditImage(image); };
    hooks.imageFolders = [this] { return PageStore::FolderStateOf(Model()); };
    pCore->translation.taggerInputs = [this] { return TaggerInputs(); };
    // The image commands work on parts of the core, so they are created after it.
    pImages = std::make_unique<ImageCommands>(pCore->context, pCore->sections, pCore->tracking, pCore->history);
    pImages->SetHost(pHosts.images);
    pImages->usedByOtherPages
        = [this](const QString& name) { return ImageTags::UsedByOtherPages(Model(), pSourceRef->id, name); };
    pImages->moveToTrash = [](const QString& path) { Globals::MoveToTrash(path); };
    pImages->mousePos = [] { return QCursor::pos(); };
    // The menu bar needs both the menu and the book host, while registration needs just the menu
    // host. An id of 0 stands for a window that is not registered.
    if (pHosts.menus != nullptr) {
        if (pHosts.books != nullptr)
            pMenuBar = new WindowMenuBar(MenuDescription::AppMenu(), this, *pHosts.menus, *pHosts.books);
        pId = pHosts.menus->RegisterWindow(this, true);
    }
    // The handlers go in after the core, the finder and the image commands, since the lambdas
    // reach into all three.
    AddMenuHandlers();
    ConnectControls();
    OpenEditor();
}

TextWin::~TextWin()
{
    // closeEvent() sets the id to 0 when it unregisters, so this acts only for a window destroyed
    // without an accepted close.
    if (pHosts.menus != nullptr && pId != 0)
        pHosts.menus->UnregisterWindow(pId);
}

// The widgets hang below the central widget, which Qt's parent tree deletes, so the members are
// plain pointers. The strip pair is the exception and is owned by its unique_ptr.
void TextWin::BuildControls()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->setSpacing(4);

    pStyleCont = new StyleStrip(central);
    layout->addWidget(pStyleCont);

    auto* tools = new QHBoxLayout;
    tools->setContentsMargins(9, 0, 9, 0);
    pToolBB = new QToolButton(central);
    pToolBB->setObjectName(QStringLiteral("ToolBB"));
    // The caption is a gear character, which says nothing when read aloud; the accessible name
    // supplies the word.
    pToolBB->setText(QStringLiteral("\u2699"));
    pToolBB->setToolTip(QStringLiteral("Click for a menu of available actions"));
    pToolBB->setAccessibleName(QStringLiteral("Actions"));
    pSpotter = new QToolButton(central);
    pSpotter->setObjectName(QStringLiteral("spotter"));
    pSpotter->setIcon(Magglass());
    pSpotter->setToolTip(QStringLiteral("Highlights this page in the project window's list"));
    pSpotter->setAccessibleName(QStringLiteral("Find Page In List"));
    pHTMLPreviewBtn = new QPushButton(QStringLiteral("Preview HTML"), central);
    pHTMLPreviewBtn->setObjectName(QStringLiteral("HTMLPreviewBtn"));
    pHTMLPreviewBtn->setToolTip(QStringLiteral("Preview the current page as an HTML page"));
    pDontIndexCB = new QCheckBox(QStringLiteral("Omit from Contents"), central);
    pDontIndexCB->setObjectName(QStringLiteral("DontIndexCB"));
    tools->addWidget(pToolBB);
    tools->addWidget(pSpotter);
    tools->addWidget(pHTMLPreviewBtn);
    tools->addSpacing(16);
    tools->addWidget(pDontIndexCB);
    tools->addStretch(1);
    layout->addLayout(tools);

    pLinkCont = new LinkContainer(central);
    layout->addWidget(pLinkCont);
    // The pair refers to both strips and is what the core later receives, so it can be made only
    // once both exist.
    pStrips = std::make_unique<EditorStripPair>(*pStyleCont, *pLinkCont);

    pEf = new TextWinEditField(central);
    pEf->setObjectName(QStringLiteral("ef"));
    pEf->setFont(QFont(QStringLiteral("Lucida Grande"), 12));
    new SpellHighlighter(pEf->document());
    layout->addWidget(pEf, 1);
    setCentralWidget(central);
}

// Wires the window in both directions: the field's and the strip's events go into the core, and
// the context menu's commands come back out to the clipboard, the image commands and the glossary.
void TextWin::ConnectControls()
{
    PageEditorCore& core = *pCore;
    pEf->Keydown = [&core](const QString& key, bool commandDown) { return core.KeyDown(key, commandDown); };
    pEf->PasteTrap = [&core](const PageClipData& clip) {
        // A drop or a middle click has just moved the caret: the checks read the flags of the
        // place where the text goes.
        core.tracking.ef_SelChange();
        core.EditPaste(clip, true);
    };
    pEf->AboutToCopy = [&core] { return core.clipboard.Flavours(); };
    // Both signals are needed: a caret that moves without any selection is reported by
    // cursorPositionChanged alone. One action may raise both, so ef_SelChange() can run twice for
    // it.
    connect(pEf, &QTextEdit::selectionChanged, this, [&core] { core.tracking.ef_SelChange(); });
    connect(pEf, &QTextEdit::cursorPositionChanged, this, [&core] { core.tracking.ef_SelChange(); });
    connect(pEf, &QTextEdit::textChanged, this, [&core] { core.tracking.ef_TextChange(); });
    CharacterFormatting& formatting = core.formatting;
    // The choice is applied to the text first and then added to the book's font list, which may
    // fill the popup anew.
    connect(pStyleCont, &StyleStrip::FontChanged, this, [this, &formatting](const QString& name) {
        formatting.StyleCont_FontChanged(name);
        AddDocumentFont(name);
    });
    connect(pStyleCont, &StyleStrip::SizeChanged, this,
        [&formatting](qint32 size) { formatting.StyleCont_SizeChanged(size); });
    connect(pStyleCont, &StyleStrip::ColorChanged, this,
        [&formatting](Color color) { formatting.StyleCont_ColorChanged(color); });
    connect(pStyleCont, &StyleStrip::StyleButtonPressed, this,
        [&formatting](int index, bool state) { formatting.StyleCont_StyleButtonPressed(index, state); });
    connect(pStyleCont, &StyleStrip::AlignChanged, this,
        [&formatting](int index) { formatting.StyleCont_AlignChanged(index); });
    // The field reports the click in viewport coordinates, while the menu opens at a screen
    // position, so the point is mapped here.
    pEf->ContextualClick = [this](const QPoint& where) { ContextualClick(pEf->viewport()->mapToGlobal(where), true); };
    // The core decides from the place and time of the press whether it makes a double click, and
    // the field follows its answer.
    pEf->ClickIsDouble = [&core](const QPoint& where) {
        return core.MouseDown(where.x(), where.y(), Ticks::DoubleClickTicks()) == PageEditorCore::Click::Double;
    };
    pEf->DoubleClick = [&core] { core.DoubleClick(); };
    pToolBB->installEventFilter(this);
    // Space and a reader's press click the button, which no mouse press reached: the menu opens
    // below it.
    connect(pToolBB, &QToolButton::clicked, this, [this] {
        if (pCore)
            ContextualClick(pToolBB->mapToGlobal(QPoint(0, pToolBB->height())), false);
    });
    ContextMenuCommands& commands = core.contextMenu.commands;
    commands.SetClipboard = [](const PageClipData& clip) {
        QGuiApplication::clipboard()->setMimeData(TextWinEditField::MimeFromClip(clip));
    };
    commands.ClipboardData = [] {
        const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
        return mime != nullptr ? TextWinEditField::ClipFromMime(*mime) : PageClipData();
    };
    commands.Refresh = [this] { pEf->viewport()->update(); };
    commands.HandleImageMenuSelections = [this](const QString& item) { pImages->HandleImageMenuSelections(item); };
    commands.EmbedQuickTimeMovieTag = [this] { pImages->EmbedQuickTimeMovieTag(); };
    commands.AddTextToGlossary = [this, &core](const QString& text) {
        // The editor stores an accepted entry itself and refreshes the palette.
        if (pHosts.glossary != nullptr)
            pHosts.glossary->EditGlossaryEntry(
                std::make_shared<GlossaryEntry>(QString(), core.placeholders.GlossaryText(text)));
    };
    // The clicked signal comes from the writer's own action and not from setChecked(), so showing
    // a page's stored flag does not mark the page as changed.
    connect(pDontIndexCB, &QCheckBox::clicked, this, [this](bool checked) {
        if (!pSourceRef)
            return;
        pSourceRef->dontIndex = checked;
        IsDirty(true);
    });
    connect(pSpotter, &QToolButton::clicked, this, [this] {
        if (pHosts.project != nullptr)
            pHosts.project->FindInList(pSourceRef);
    });
    // The option key is read when the click arrives and becomes the force argument of the preview.
    connect(pHTMLPreviewBtn, &QPushButton::clicked, this, [this] { ShowHTMLPreview(pCore->context.OptionKey()); });
}

// Fills two tables: undo, redo and the clipboard commands are bound on the text field, the rest on
// the window. Handlers return a bool, and most return true even when there was nothing to do.
void TextWin::AddMenuHandlers()
{
    MenuHandlerTable& field = pEf->Handlers();
    field.Bind(MenuCommands::kEditUndo, [this] { return pCore->EditUndo(); });
    field.Bind(MenuCommands::kEditRedo, [this] { return pCore->EditRedo(); });
    field.Bind(MenuCommands::kEditCut, [this] { return Copy(true); });
    field.Bind(MenuCommands::kEditCopy, [this] { return Copy(false); });
    field.Bind(MenuCommands::kEditPaste, [this] { return PasteFromClipboard(); });
    field.Bind(MenuCommands::kEditClear, [this] { return pCore->EditClear(); });

    PageEditorCore& core = *pCore;
    pHandlers.Bind(MenuCommands::kFileClose, [this] {
        CloseMe();
        return true;
    });
    pHandlers.Bind(MenuCommands::kFileSave, [this] { return FileSave(); });
    // A locked book beeps and saves nothing. Without a project window there are no other pages to
    // reach, so this page alone is saved.
    pHandlers.Bind(MenuCommands::kFileSaveAll, [this] {
        if (BookLocked())
            pHosts.prompts->Beep();
        else if (pHosts.project != nullptr)
            pHosts.project->SaveAll();
        else
            FileSave();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditPreferences, [this] { return EditPreferences(); });
    pHandlers.Bind(MenuCommands::kFileSaveAsHTML, [this] { return FileSaveAsHTML(); });
    pHandlers.Bind(MenuCommands::kFileSaveAsRTF, [this] { return FileSaveAsRTF(); });
    pHandlers.Bind(MenuCommands::kEditSelectAll, [&core] { return core.EditSelectAll(); });
    pHandlers.Bind(MenuCommands::kEditDelete, [&core] { return core.EditDelete(); });
    pHandlers.Bind(MenuCommands::kEditInsertimage, [this] { return pImages->_EditInsertimage_Action(); });
    pHandlers.Bind(MenuCommands::kEditReapplyLastQuickStyle, [&core] { return core.EditReapplyLastQuickStyle(); });
    pHandlers.Bind(MenuCommands::kStylePlain, [&core] { return core.StylePlain(); });
    pHandlers.Bind(MenuCommands::kEditFindAgain, [this] { return pFind->_EditFindAgain_Action(); });
    pHandlers.Bind(MenuCommands::kEditFindPageInList, [this] {
        if (pHosts.project != nullptr)
            pHosts.project->FindInList(pSourceRef);
        return true;
    });
    pHandlers.Bind(MenuCommands::kStyleBold, [&core] { return core.formatting.StyleBold(); });
    pHandlers.Bind(MenuCommands::kStyleItalic, [&core] { return core.formatting.StyleItalic(); });
    pHandlers.Bind(MenuCommands::kStyleUnderline, [&core] { return core.formatting.StyleUnderline(); });
    pHandlers.Bind(MenuCommands::kSizeLarger, [this, &core] { return core.formatting.SizeLarger(pEf->hasFocus()); });
    pHandlers.Bind(MenuCommands::kSizeSmaller, [this, &core] { return core.formatting.SizeSmaller(pEf->hasFocus()); });
    pHandlers.Bind(MenuCommands::kWindowHTMLPreview, [this] { return _WindowHTMLPreview_Action(); });
    // The point size is read from the item's caption, so the menu's text is the single source of
    // the sizes. A caption that is not a number, or a missing menu bar, gives 0 and changes
    // nothing.
    pHandlers.Bind(MenuCommands::kSize, [this, &core](int index) {
        const int points = SizeCaption(index).toInt();
        if (points > 0)
            core.formatting.StyleCont_SizeChanged(points);
        return true;
    });
    pHandlers.Bind(MenuCommands::kFontName, [this, &core](int index) {
        const QAction* item = pMenuBar != nullptr ? pMenuBar->Action(MenuCommands::kFontName, index) : nullptr;
        if (item == nullptr)
            return true;
        const QString family = item->text();
        // SetFontMenu() blocks the popup's signals, so it shows the family without raising
        // FontChanged; the formatting call after it is what changes the text.
        pStyleCont->SetFontMenu(family);
        core.formatting.StyleCont_FontChanged(family);
        return true;
    });
    pHandlers.Bind(MenuCommands::kTranslationTagsAddTranslationTag, [&core] {
        core.translation.AddTranslationTag();
        return true;
    });
    // Generating and clearing the tags are the same call; the argument tells them apart, with true
    // for clearing.
    pHandlers.Bind(MenuCommands::kTranslationTagsAutoGenerateTags, [&core] {
        core.translation.ApplyAutoTranslationTags(false);
        return true;
    });
    pHandlers.Bind(MenuCommands::kTranslationTagsClearAllTags, [&core] {
        core.translation.ApplyAutoTranslationTags(true);
        return true;
    });
    // The numbers 0, 1 and 2 are the rows of the strip's alignment popup: left, center, right.
    pHandlers.Bind(MenuCommands::kAlignmentLeft, [&core] { return core.formatting.Alignment(0); });
    pHandlers.Bind(MenuCommands::kAlignmentCenter, [&core] { return core.formatting.Alignment(1); });
    pHandlers.Bind(MenuCommands::kAlignmentRight, [&core] { return core.formatting.Alignment(2); });
    AddLinkHandlers();
}

QString TextWin::SizeCaption(int index) const
{
    const QAction* item = pMenuBar != nullptr ? pMenuBar->Action(MenuCommands::kSize, index) : nullptr;
    // An ampersand in the item's text marks a keyboard mnemonic and is removed, so that \"1&2\"
    // reads as 12 and can be compared with a plain size.
    return item != nullptr ? item->text().remove(u'&') : QString();
}

// Sets the menu items from the core's report, the clipboard and the window's own state. The order
// counts where an item is set twice: the locked-book block at the end must have the last word.
void TextWin::EnableMenuItems(MenuState& state)
{
    if (!pCore)
        return;
    const EditorMenuState menu = pCore->MenuState(pCore->quickStyles.LastStyle() != nullptr);
    const bool hasSelection = pCore->context.area.SelLength() > 0;
    state.Enable(MenuCommands::kFileClose, true);
    state.Enable(MenuCommands::kFileSave, IsDirty());
    state.Enable(MenuCommands::kEditUndo, menu.undoEnabled);
    state.SetText(MenuCommands::kEditUndo, menu.undoText);
    state.Enable(MenuCommands::kEditRedo, menu.redoEnabled);
    state.SetText(MenuCommands::kEditRedo, menu.redoText);
    state.Enable(MenuCommands::kEditCut, hasSelection);
    state.Enable(MenuCommands::kEditCopy, hasSelection);
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    // Paste depends on the clipboard offering text; a clipboard with just a picture leaves it
    // disabled.
    state.Enable(MenuCommands::kEditPaste, clip != nullptr && clip->hasText());
    state.Enable(MenuCommands::kEditSelectAll, true);
    state.Enable(MenuCommands::kEditFind, true);
    state.Enable(MenuCommands::kEditFindPageInList, true);
    state.Enable(MenuCommands::kEditFindAgain, pFind && pFind->FindHdlr() != nullptr);
    for (const QString& name : { MenuCommands::kStylePlain, MenuCommands::kStyleBold, MenuCommands::kStyleItalic,
             MenuCommands::kStyleUnderline })
        state.Enable(name, true);
    // The check mark comes from comparing captions as text, so menu.checkedSize must be written
    // just as the menu shows it.
    for (int index = 0; index < kSizeItems; ++index) {
        if (MenuItemState* size = state.Item(MenuCommands::kSize, index)) {
            size->enabled = true;
            size->checked = SizeCaption(index) == menu.checkedSize;
        }
    }
    state.SetFonts(true, SelectionTracking::FontNameFromSelFontName(pCore->context.area.SelStyle().font));
    if (MenuItemState* plain = state.Item(MenuCommands::kStylePlain))
        plain->checked = menu.plain;
    state.Enable(MenuCommands::kEditDelete, menu.deleteEnabled);
    const ImageCommands::MenuItem insertImage = pImages->InsertImageItem();
    // With the caret in an image the item stays available even where the core would not allow an
    // insertion, but the image commands' own answer is required in both cases.
    state.Enable(
        MenuCommands::kEditInsertimage, insertImage.enabled && (pCore->state.InImage || menu.insertImageEnabled));
    state.SetText(MenuCommands::kEditInsertimage, insertImage.text);
    // This value is optional: when the core gives none, the item keeps the state it already had.
    if (menu.addTranslationTagEnabled)
        state.Enable(MenuCommands::kTranslationTagsAddTranslationTag, *menu.addTranslationTagEnabled);
    state.Enable(MenuCommands::kEditReapplyLastQuickStyle, menu.reapplyLastQuickStyleEnabled);
    state.SetText(MenuCommands::kEditDelete, menu.deleteText);
    state.SetText(MenuCommands::kFileSave, QStringLiteral("Save"));
    EnableLinkItems(state);
    if (MenuItemState* bold = state.Item(MenuCommands::kStyleBold))
        bold->checked = menu.bold;
    if (MenuItemState* italic = state.Item(MenuCommands::kStyleItalic))
        italic->checked = menu.italic;
    if (MenuItemState* underline = state.Item(MenuCommands::kStyleUnderline))
        underline->checked = menu.underline;
    // Runs after the lines above because it overrides them: a changed page has enabled Save, and a
    // locked book must turn it off again.
    if (BookLocked()) {
        for (const QString& name :
            { MenuCommands::kFileSave, MenuCommands::kFileSaveAll, MenuCommands::kWindowHTMLPreview })
            state.Enable(name, false);
    }
}

// The null tests cover a window whose constructor stopped before it built the controls. The menu
// items for a locked book are handled in EnableMenuItems().
void TextWin::ShowBookLocked(bool locked)
{
    if (pDontIndexCB != nullptr)
        pDontIndexCB->setEnabled(!locked);
    if (pHTMLPreviewBtn != nullptr)
        pHTMLPreviewBtn->setEnabled(!locked);
}

void TextWin::OpenEditor()
{
    AutoSizePosition = true;
    pData.MetaData = MetaDataInfo();
    if (pHosts.project != nullptr) {
        // The project is told of the editor first and then asked for its position. The answer is
        // optional and is used when Open() runs.
        pHosts.project->EditorActivated(this);
        pLoc = pHosts.project->EditorOpened(this);
    }
}

void TextWin::Open()
{
    if (!pLoc)
        return;
    // The position is the content's: a window's move() would count its frame, which is not
    // known before it shows.
    const QRect now = geometry();
    // A negative coordinate means that none is stored, and each axis is judged alone: a stored
    // (-1, 40) in a window now at (100, 80) gives (100, 40). The size is kept.
    setGeometry(QRect(QPoint(pLoc->x() >= 0 ? pLoc->x() : now.x(), pLoc->y() >= 0 ? pLoc->y() : now.y()), now.size()));
}

// Builds the callbacks for one read or one save, so they reflect the hosts and folders at that
// moment. A callback whose host is absent stays unset.
PageEditorHooks TextWin::Hooks()
{
    PageEditorHooks hooks;
    hooks.folders = PageStore::FolderStateOf(Model());
    if (PageEditorHost* host = pHosts.editor)
        hooks.checkStyles = [host](PageData& page) { host->CheckStyles(page); };
    if (const LibraryStore* library = pHosts.library) {
        hooks.checkTextForPlaceholders = [library](PageData& page) {
            // The missing lines are added to those already collected, not put in their place.
            page.badPlaceholders += PlaceholderCheck::MissingLines(page.plainText, library->PlaceholderDict);
        };
    }
    hooks.preprocessZOVHTML = [this](PageData& page) {
        // The scroll position must be taken before the check, which moves the view as it visits
        // the sections. It is put back only when the check succeeds.
        const int top = pEf->verticalScrollBar()->value();
        const int left = pEf->horizontalScrollBar()->value();
        // A failed check leaves the caret, in view, before the section at fault.
        if (!pCore->sections.PreprocessZOVHTML(*pArea))
            return false;
        // Visiting the sections scrolled the text; the writer's view comes back.
        pEf->verticalScrollBar()->setValue(top);
        pEf->horizontalScrollBar()->setValue(left);
        // The check gave the sections their plain look, which is what is saved.
        page.rtf = pArea->RTFData();
        return true;
    };
    return hooks;
}

// Reads the source file into pData and returns nothing on success, or the message for the writer
// on failure. It leaves the text area alone, which is why init() and ReloadFromDisk() can each
// decide what a failure means.
std::optional<QString> TextWin::ReadPage()
{
    const QString file = pSourceRef->SourceFile(Model());
    if (file.isEmpty() || !QFileInfo::exists(file))
        return QStringLiteral("There was a problem with the source for this page");
    // Cleared at the start, so a repair from an earlier read is not carried over to this one.
    pRepairedOnRead = false;
    // Taken before the read: a change made while it reads is then seen at the next save.
    const FileStamp stamp = FileStamp::Of(file);
    // No document: the file still does not parse after its one repair.
    QString refusal;
    // Three outcomes are told apart: a document, a refusal with its own message, and a file that
    // cannot be parsed. The refusal is tested first because its message replaces the general one.
    const auto doc = PageFiles::GetXMLDocForFile(file, &pRepairedOnRead, &refusal);
    if (!doc && !refusal.isEmpty())
        return refusal;
    // The writer is told which file and what in it, as the build's log tells it.
    if (!doc)
        return QStringLiteral("There was a problem with the source for this page\n\n")
            + PageFiles::UnreadableReason(file);
    if (!doc->first_child())
        return QStringLiteral("There was a problem reading the source for this page.");
    if (pRepairedOnRead)
        pHosts.prompts->myAlert(PageFiles::RepairMessage(*pSourceRef), false);
    // The quick-style check of the loaded text needs the page's base looks.
    pData.BaseFont = pCore->state.BaseFont;
    pData.BaseSize = pCore->state.BaseSize;
    if (!PageStore::ReadRTFXML(pData, doc->first_child(), true, Hooks()))
        return QStringLiteral("There was a problem converting the source file for this page.");
    // Stored only once the whole read has worked, so a failed reload keeps the stamp of the last
    // good read.
    pData.diskStamp = stamp;
    return std::nullopt;
}

TranslationTagInputs TextWin::TaggerInputs() const
{
    TranslationTagInputs inputs;
    // The list is separated by tabs and empty parts are dropped: two names with two tabs between
    // them still give just two entries.
    if (book)
        inputs.placeholderExclusions = book->translationExclusionList.split(u'\t', Qt::SkipEmptyParts);
    if (const LibraryStore* library = pHosts.library) {
        // The lambda keeps a plain pointer to the library, so the inputs must not be used longer
        // than the library exists. An unknown placeholder name gives a null style.
        inputs.placeholderStyle = [library](const QString& name) -> std::shared_ptr<const StyleDef> {
            const std::shared_ptr<GlossaryEntry> entry = library->PlaceholderDict.Value(name);
            return entry ? entry->Style : nullptr;
        };
    }
    return inputs;
}

// Loads and shows the page; call it once after construction. A false result means that there is
// nothing to show, and after a failed read the window is already closing, so the caller must let
// go of it.
bool TextWin::init()
{
    if (!pCore)
        return false;
    pData.SourceRef = pSourceRef;
    pData.book = book.get();
    // The text area's own font, before the page's looks: new pages name it as their text font.
    Model().baseFont = pEf->font().family();
    if (const std::optional<QString> problem = ReadPage()) {
        pHosts.prompts->myAlert(*problem, true);
        // Never shown and never saved: the unreadable file stays as it is.
        pLoadFailed = true;
        // closeEvent() skips its question about saving while Ignore is set, so the window closes
        // without asking about a page that was never loaded.
        pCore->state.Ignore = true;
        close();
        return false;
    }
    ShowReadPage();
    if (pHosts.menus != nullptr) {
        // Joining the Window menu waits until the page has loaded, so a page that failed does not
        // appear there.
        pHosts.menus->AddToWindowMenu(pId);
        // A loaded page's editor is the front editor; one that could not load its page never is.
        pHosts.menus->WindowActivated(pId);
    }
    return true;
}

// Also runs in the middle of a save, through the reloadFromDisk hook that SaveFile() sets, so it
// must be able to replace the text while the window stays open.
void TextWin::ReloadFromDisk()
{
    // A file that no longer reads leaves the window's text as it is, still unsaved.
    if (const std::optional<QString> problem = ReadPage()) {
        pHosts.prompts->myAlert(*problem, true);
        return;
    }
    ShowReadPage();
}

// Moves what ReadPage() put into pData onto the screen and into the core's state. It serves the
// first load and later reloads alike, so it has to set everything a previous text may have left.
void TextWin::ShowReadPage()
{
    PageStore::ReadPageLinks(pData, book.get());
    PageStore::ReadPageAnchors(pData, book.get());
    EditorState& state = pCore->state;
    // Rows that could not be read stay absent: a save then leaves them as they are.
    state.PageLinks = pData.PageLinks;
    state.PageAnchors = pData.PageAnchors;
    state.imageDict = pData.imageDict;
    // A page that names no font, or no size above 0, keeps the value the state already has; the
    // two are decided separately.
    if (!pData.BaseFont.isEmpty())
        state.BaseFont = pData.BaseFont;
    if (pData.BaseSize > 0)
        state.BaseSize = pData.BaseSize;
    pStyleCont->InitFonts(state.BaseFont, pHosts.model != nullptr ? pHosts.model->DocumentFonts : QStringList());
    {
        // Loading changes the text and the selection many times, and Ignore keeps these changes
        // from being taken for the writer's. The block ends before TrackSelection(), which has to
        // do its normal work.
        const IgnoreScope ignore(state);
        // The text goes in first: the alignment codes are set on its paragraphs, and the parsing
        // calls after them scan it for links, sections, translation marks and images.
        pArea->SetRTFData(pData.rtf);
        StyledTextFormat::SetAlignmentCodes(*pEf->document(), pData.paragraphAlignments);
        pCore->links.ParseFieldForLinks(0);
        pCore->sections.ParseFieldForZOVTags(true);
        pCore->translation.ParseFieldForTranslationIDs();
        pImages->CheckTextForImages();
        pArea->Select(0, 0);
        pCore->placeholders.CheckTextForPlaceholders();
    }
    CheckLoadedLinks();
    // The strips show the looks at the caret from the start.
    pCore->tracking.TrackSelection();
    if (!pData.MetaData)
        pData.MetaData = MetaDataInfo();
    {
        const QSignalBlocker block(pDontIndexCB);
        pDontIndexCB->setChecked(pSourceRef->dontIndex);
    }
    SetTitle(*pSourceRef);
    ShowBookLocked(BookLocked());
    // These two steps come last, after all that loading does to the text, so that undo starts from
    // the finished page and the dirty mark shows nothing but a repair.
    pCore->history.UndoInit();
    // What was read differs from the file: saving writes the repair.
    IsDirty(pRepairedOnRead);
}

// Brings the looks of the page's quick styles in line with the library, working on the document
// itself. It does nothing without a library or for a page that failed to load.
void TextWin::UpdateStyles()
{
    LibraryStore* library = pHosts.library;
    if (!pCore || pEf == nullptr || pLoadFailed || library == nullptr)
        return;
    QuickStyleCheck::Library access;
    access.GetQuickStyle = [library](const QString& name) { return library->GetQuickStyle(name); };
    access.SetQuickStyle = [library](const QString& name, const std::shared_ptr<StyleDef>& style) {
        library->SetQuickStyle(name, style);
    };
    // The looks are changed by the library, not by the writer, so the change tracking is held off
    // until the method returns.
    const IgnoreScope ignore(pCore->state);
    QuickStyleCheck(access, nullptr).UpdateStyles(*pEf->document(), { pCore->state.BaseFont, pCore->state.BaseSize });
}

void TextWin::ApplyPlaceHolder(const QString& name)
{
    // A window whose load failed still exists until its deferred deletion, so calls from outside
    // must test for it as well as for a missing core.
    if (pCore && !pLoadFailed)
        pCore->placeholders.ApplyPlaceHolder(name);
}

void TextWin::WrapSelection(const QString& open, const QString& close)
{
    if (pCore && !pLoadFailed)
        pCore->WrapSelection(open, close);
}

void TextWin::ApplyStyleDef(const std::shared_ptr<StyleDef>& style, bool FormatOnly)
{
    if (pCore && style)
        pCore->ApplyStyle(style, FormatOnly);
}

void TextWin::AddDocumentFont(const QString& name)
{
    ModelContext* model = pHosts.model;
    // Quotation marks are removed and case is ignored in the comparison, so a quoted \"Arial\" is
    // not added when arial is already listed.
    const QString stored = QString(name).remove(u'"');
    if (model == nullptr || stored.isEmpty() || model->DocumentFonts.contains(stored, Qt::CaseInsensitive))
        return;
    model->DocumentFonts.append(stored);
    // The new font joins the others above the line, still selected.
    pStyleCont->InitFonts(name, model->DocumentFonts);
    // Marking the book changed saves its font table with the page tree.
    if (pHosts.project != nullptr)
        pHosts.project->TreeChanged();
}

// Hands out a new StyleDef for each call, so the caller may change it without touching the text.
std::shared_ptr<StyleDef> TextWin::GetCurrentStyle()
{
    if (!pCore || pEf == nullptr || pLoadFailed)
        return nullptr;
    return std::make_shared<StyleDef>(pCore->formatting.GetCurrentStyle());
}

// The result says whether the colour was handed to an editor that can take it; false means that
// nothing happened.
bool TextWin::ColorSelection(Color color)
{
    if (!pCore || pEf == nullptr || pLoadFailed)
        return false;
    // As the strip's own colour choice: one snapshot, then the colour.
    pCore->formatting.StyleCont_ColorChanged(color);
    return true;
}

// Returns true when the page needs no saving or was saved, and false when changes remain. A
// failure leaves the page dirty, so a later save tries again.
bool TextWin::SaveFile()
{
    if (!pCore)
        return false;
    if (!IsDirty())
        return true;
    if (BookLocked()) {
        pHosts.prompts->Beep();
        // No message was shown, just a beep, so the flag is cleared and callers such as FileSave()
        // still tell the writer.
        pData.saveFailureTold = false;
        return false;
    }
    // From here pData is brought up to date from the live text and state, since the store saves
    // pData and does not look at the editor.
    pData.rtf = pArea->RTFData();
    pData.plainText = pArea->Text();
    // Holds one code for each paragraph, in text order. Without clearing, the codes of the last
    // save would stay in front and shift all the others.
    pData.paragraphAlignments.clear();
    for (QTextBlock block = pEf->document()->begin(); block.isValid(); block = block.next())
        pData.paragraphAlignments.append(StyledTextFormat::AlignmentCode(block.blockFormat()));
    pData.BaseFont = pCore->state.BaseFont;
    pData.BaseSize = pCore->state.BaseSize;
    pData.PageLinks = pCore->state.PageLinks;
    pData.imageDict = pCore->state.imageDict;
    pData.LinkDetectArr = pCore->state.LinkDetectArr;
    pData.PageAnchors = pCore->state.PageAnchors;
    // The file as it was, forbidden bytes and all, is kept before the repair replaces it.
    if (pRepairedOnRead && PageFiles::KeepOriginal(pSourceRef->SourceFile(Model())).isEmpty()) {
        // An empty path means that no copy could be made. Stopping here leaves the file on disk as
        // it is.
        pHosts.prompts->myAlert(QStringLiteral("The page could not be saved: its file as it was could not be kept "
                                               "beside it."),
            true);
        return false;
    }
    // A save uses the same hooks as a read plus the two set below, which are left out of Hooks()
    // because they act on the open text.
    PageEditorHooks hooks = Hooks();
    hooks.reloadFromDisk = [this](PageData&) { ReloadFromDisk(); };
    // The links saved are those the text holds as it is saved.
    hooks.parseFieldForLinks = [this](PageData& page) {
        pCore->links.ParseFieldForLinks(0);
        page.LinkDetectArr = pCore->state.LinkDetectArr;
        page.PageLinks = pCore->state.PageLinks;
    };
    // Taken before the save, because putting the page into the book can change the very state this
    // is read from.
    const bool outsideBook = pData.numberTaken || DeletedPage::IsDeleted(pData);
    const bool saved = PageStore::SaveFile(pData, Model(), hooks);
    // The records now carry their rows' ids: saved again, they update those rows.
    pCore->state.PageLinks = pData.PageLinks;
    // The copy back happens before the result is tested, so records that gained their ids keep
    // them even if the save failed later on.
    pCore->state.PageAnchors = pData.PageAnchors;
    if (!saved)
        return false;
    // The repair is on disk now, so the next save does not keep another copy of the file.
    pRepairedOnRead = false;
    IsDirty(false);
    // Put into the book, perhaps under a new number: the title and the tree show it.
    if (outsideBook)
        SetTitle(*pSourceRef);
    if (pHosts.project != nullptr && outsideBook)
        pHosts.project->PageAddedToBook();
    else if (pHosts.project != nullptr)
        pHosts.project->PageSaved();
    Q_EMIT PageSaved();
    return true;
}

// Sets the core's flag and the window's mark together. Clearing also clears the metadata's own
// flag, but setting leaves that flag alone: a change of the text is not a change of the metadata.
void TextWin::IsDirty(bool value)
{
    if (!pCore)
        return;
    pCore->state.pIsDirty = value;
    if (!value && pData.MetaData)
        pData.MetaData->Dirty = false;
    setWindowModified(value);
}

// For changes to the metadata: its own flag is set first, and IsDirty() then marks the page, since
// both are stored by the same save.
void TextWin::MetaDirty(bool value)
{
    if (pData.MetaData)
        pData.MetaData->Dirty = value;
    IsDirty(value);
}

void TextWin::TakeSourceRef(const FolderRefPtr& node)
{
    // A node with another id is not for this window. Once the number is taken the page holds on to
    // its old node, so later tree updates cannot attach it to the other page.
    if (!pSourceRef || !node || node->id != pSourceRef->id || pData.numberTaken)
        return;
    // After a pull the number may be another page's: this text never becomes that page's, and
    // is kept as unsaved until the writer says where it goes.
    if (DeletedPage::IsAnotherPage(pData, *node, Model())) {
        // Set before SetTitle(), which reads it to add the words saying that the page is not in
        // the book. The new node is not adopted.
        pData.numberTaken = true;
        IsDirty(true);
        SetTitle(*pSourceRef);
        pHosts.prompts->myAlert(DeletedPage::AnotherPageMessage(pData, *node, Model()), true);
        return;
    }
    // The node read from the database holds the page's flags as the tree last saved them; the
    // box shows them, and a click sets them on the node the tree saves.
    pSourceRef = node;
    pData.SourceRef = node;
    {
        const QSignalBlocker block(pDontIndexCB);
        pDontIndexCB->setChecked(node->dontIndex);
    }
    SetTitle(*node);
}

void TextWin::SetTitle(const FolderRef& node)
{
    // The tree reads its items afresh after many commands, so a rename may come on another copy
    // of this page's item: the editor takes its name, which each save writes into the page file.
    if (pSourceRef && &node != pSourceRef.get() && node.id == pSourceRef->id)
        pSourceRef->name = node.name;
    const QString name = node.DisplayName(Model());
    // Page 12 named Setup gets the title \"12: Setup\" and the menu text \"ID 12: Setup\"; an
    // index page shows its name alone. A page whose number was taken shows no number, as that now
    // belongs to another page.
    const QString title = pData.numberTaken ? name + QStringLiteral(" (not in the book)")
        : node.isIndex                      ? name
                                            : QString::number(node.id) + QStringLiteral(": ") + name;
    PageTitle = name;
    if (pCore)
        pCore->anchors.PageTitle = name;
    pTitle = title;
    pMenuText = node.isIndex ? name : QStringLiteral("ID ") + title;
    // Qt shows its mark for unsaved changes where \"[*]\" stands. pTitle is stored without it,
    // because the question about saving quotes the title.
    setWindowTitle(title + QStringLiteral("[*]"));
    ShowMeta();
}

std::optional<QString> TextWin::PageDisplayName() const
{
    if (!pSourceRef)
        return std::nullopt;
    return pSourceRef->DisplayName(Model());
}

// Renders the page as HTML for the book passed in and returns it as text. The run state is local,
// so one rendering leaves nothing behind for the next.
QString TextWin::RenderPageForKeywords(BookSettings& target)
{
    HTMLUtils::RunState run;
    run.BeginPreview(PageRendering::SingleSaveSuffix(target));
    const ConvertContext ctx = PagePreview::PageContext(run, Model(), pHosts.library);
    return PageRendering::GetPreviewOrSingleSaveHTML(
        target, pSourceRef, false, ctx, PagePreview::Contents(Model(), run));
}

void TextWin::ShowMeta()
{
    if (PageMetaDataPalette* palette = pHosts.editor != nullptr ? pHosts.editor->KeywordPalette() : nullptr)
        palette->init(this);
}

// Tells the project and the menus that this is now the front editor, gives the text the keyboard
// and points the metadata palette at this page.
void TextWin::Activate()
{
    if (pHosts.project != nullptr)
        pHosts.project->EditorActivated(this);
    if (pHosts.menus != nullptr && pId != 0)
        pHosts.menus->WindowActivated(pId);
    if (pEf != nullptr)
        pEf->setFocus();
    ShowMeta();
}

void TextWin::changeEvent(QEvent* event)
{
    WinCheckWin::changeEvent(event);
    // The event comes both when the window gains and when it loses activation; isActiveWindow()
    // picks out the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && pCore)
        Activate();
}

QString TextWin::SaveQuestion() const
{
    // Both marks around the title are opening quotation marks: the question keeps its wording exactly.
    return QStringLiteral("Do you want to save changes before closing \u201C") + pTitle + QStringLiteral("\u201C?");
}

// Asks about unsaved changes without closing anything. False means stay open, whether the writer
// cancelled or the save failed.
bool TextWin::AgreesToClose()
{
    if (!IsDirty())
        return true;
    switch (pHosts.prompts->AskSaveChanges(SaveQuestion())) {
    case UserPrompts::SaveChoice::Save:
        return SaveFile();
    case UserPrompts::SaveChoice::DontSave:
        // The page stays dirty for now; the choice is remembered so that ConfirmSave() does not
        // ask the same question again during the close.
        pDiscardAtClose = true;
        return true;
    default:
        return false;
    }
}

// The result runs opposite to AgreesToClose(): true means that the close must stop, false that it
// may go on.
bool TextWin::ConfirmSave()
{
    // Reads and clears the remembered choice in one step, so it answers for one close only.
    if (std::exchange(pDiscardAtClose, false)) {
        IsDirty(false);
        pCore->state.isClosing = true;
        return false;
    }
    EditorState& state = pCore->state;
    switch (pHosts.prompts->AskSaveChanges(SaveQuestion())) {
    case UserPrompts::SaveChoice::Save:
        // After a successful save Ignore stays set on purpose of the close that follows:
        // closeEvent() sees it and does not ask again. After a failed save it is cleared, as the
        // writer goes on editing.
        state.Ignore = true;
        if (SaveFile())
            return false;
        state.Ignore = false;
        state.isClosing = false;
        return true;
    case UserPrompts::SaveChoice::DontSave:
        IsDirty(false);
        state.isClosing = true;
        return false;
    default:
        state.isClosing = false;
        return true;
    }
}

// The question comes before close(), and each answer that lets it pass leaves the page clean, so
// closeEvent() does not repeat it. Returns false if the window stays open.
bool TextWin::CloseMe()
{
    if (IsDirty() && ConfirmSave())
        return false;
    close();
    return true;
}

void TextWin::closeEvent(QCloseEvent* event)
{
    // Ignore is already set when the page never loaded or was just saved on the way out, and then
    // there is nothing to ask.
    if (pCore && !pCore->state.Ignore) {
        pCore->state.isClosing = true;
        if (IsDirty() && ConfirmSave()) {
            // Refusing the event keeps the window open, and with it the deletion on close does not
            // happen.
            event->ignore();
            return;
        }
    }
    event->accept();
    // A second close event may arrive before the deferred deletion, and the farewells below must
    // run once. The id is set to 0 as it is handed over, so the destructor does not unregister
    // again.
    if (pClosed)
        return;
    pClosed = true;
    // A closed editor leaves the registry at once, before the window is deleted.
    if (pHosts.menus != nullptr && pId != 0)
        pHosts.menus->UnregisterWindow(std::exchange(pId, 0));
    // ShowMeta() handed this window to the palette, so the palette has to hear that it is going
    // away.
    if (PageMetaDataPalette* palette = pHosts.editor != nullptr ? pHosts.editor->KeywordPalette() : nullptr)
        palette->HandleTextWinClosing(this);
    if (pHosts.images != nullptr && pHosts.images->HasImageInfoFloater())
        pHosts.images->ShowImageInfo(nullptr, QPoint());
}

// Returns true even if the save failed, as the command itself was dealt with; callers that need
// the outcome look at IsDirty().
bool TextWin::FileSave()
{
    pCore->sections.ParseFieldForZOVTags(true);
    // A save that failed for a reason it told the writer is not told again.
    if (!SaveFile() && !pData.saveFailureTold)
        pHosts.prompts->myAlert(QStringLiteral("There was a problem saving your changes."), true);
    return true;
}

// A false result lets the command go on to open the preferences, and true stops it here. A clean
// page therefore passes at once, and declining to save stops it.
bool TextWin::EditPreferences()
{
    if (!IsDirty())
        return false;
    pHosts.prompts->Beep();
    if (!pHosts.prompts->MyConfirmExplained(QStringLiteral("Save changes?"),
            QStringLiteral("Changes to this file need to be saved before Preferences can be changed. Would you "
                           "like to save changes now?"),
            false))
        return true;
    FileSave();
    // After a failed save the page keeps its changes and the preferences stay closed.
    return IsDirty();
}

bool TextWin::FileSaveAsHTML()
{
    HTMLUtils::RunState run;
    // The run state is set up with the book's own suffix before the context and the contents are
    // built from it.
    run.BeginPreview(PageRendering::SingleSaveSuffix(*book));
    const ConvertContext ctx = PagePreview::PageContext(run, Model(), pHosts.library);
    PageRendering::SaveAsHTML(pSourceRef, IsDirty(), ctx, PagePreview::Contents(Model(), run));
    return true;
}

bool TextWin::FileSaveAsRTF()
{
    SaveAsRTFRequest request;
    request.context = &Model();
    request.page = pSourceRef.get();
    request.book = book.get();
    request.pageTitle = PageTitle;
    request.isDirty = IsDirty();
    // Without a library the request's placeholder table stays empty.
    if (pHosts.library != nullptr)
        request.placeholders = PlaceholderTableOf(pHosts.library->PlaceholderDict);
    request.convertTranslationTags = Globals::ZOVConvertTranslationTags;
    SaveAsRTF(request, *pHosts.prompts);
    return true;
}

bool TextWin::Copy(bool cut)
{
    const PageClipData clip = cut ? pCore->EditCut() : pCore->EditCopy();
    // The clipboard takes over the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(TextWinEditField::MimeFromClip(clip));
    return true;
}

// Opens the same menu for a click in the text and for the tool button; fromField tells the core
// which it was. The point must be in screen coordinates.
void TextWin::ContextualClick(const QPoint& global, bool fromField)
{
    ContextMenuInputs inputs;
    inputs.fromField = fromField;
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    inputs.clipboardHasText = mime != nullptr && mime->hasText();
    inputs.helpViewerBook = Text::Equals(book->Target(), kAppleTarget);
    inputs.hideLibraryDefaultItems = Preferences::BooleanValue(PreferenceKeys::kHideLibraryDefaultItems, false);
    // The core builds the menu and handles it, while the callback given here does just the part
    // that needs a window: opening it at the point.
    pCore->HandleEditFieldContextualClick(
        inputs, [this, global](HCMenu& menu) { return menu.Open(global.x(), global.y(), this); });
}

bool TextWin::PasteFromClipboard()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (mime == nullptr)
        return true;
    // The second argument is left out, unlike for text arriving through PasteTrap, because a menu
    // paste goes to a caret that has already been tracked.
    pCore->EditPaste(TextWinEditField::ClipFromMime(*mime));
    return true;
}

// The menu opens on the press, at the pointer. Returning true keeps the press from the button, so
// its clicked signal does not follow and open the menu a second time; other mouse buttons pass
// through.
bool TextWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pToolBB && event->type() == QEvent::MouseButtonPress && pCore) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            ContextualClick(press->globalPosition().toPoint(), false);
            return true;
        }
    }
    return WinCheckWin::eventFilter(watched, event);
}

// True means that the preview may start: the page has no unsaved changes, the book has a root and
// the tree was saved. The page is saved before the tree.
bool TextWin::PrepareHTMLPreview(const QString& question)
{
    UserPrompts& prompts = *pHosts.prompts;
    if (IsDirty()) {
        // With the autosave preference on, the right-hand side is not evaluated and the writer is
        // not asked.
        const bool save = Preferences::BooleanValue(PreferenceKeys::kAutosaveForPreview, false)
            || prompts.MyConfirmExplained(question,
                QStringLiteral("Changes need to be saved before proceeding. Would you like to save changes now?"),
                false);
        if (!save)
            return false;
        // A save that failed for a reason it told the writer is not told again.
        if (!SaveFile()) {
            if (!pData.saveFailureTold)
                prompts.myAlert(QStringLiteral("There was a problem saving this file."), true);
            return false;
        }
    }
    if (pHosts.project == nullptr || !pHosts.project->HasBookRoot() || !pSourceRef) {
        prompts.Beep();
        return false;
    }
    return pHosts.project != nullptr && pHosts.project->SaveTree();
}

void TextWin::ShowHTMLPreview(bool force)
{
    if (PrepareHTMLPreview(QStringLiteral("Save now?")) && pHosts.editor != nullptr)
        pHosts.editor->ShowHTMLPreview(pSourceRef, force);
}

// The menu's version differs from ShowHTMLPreview() in the wording of its question and in never
// forcing the preview.
bool TextWin::_WindowHTMLPreview_Action()
{
    if (PrepareHTMLPreview(QStringLiteral("Save changes?")) && pHosts.editor != nullptr)
        pHosts.editor->ShowHTMLPreview(pSourceRef, false);
    return true;
}

// --- Find ---

bool TextWin::FindInWindow(const FindHandlerPtr& handler, int start) { return pFind->FindInWindow(handler, start); }

int TextWin::FindText(const FindHandlerPtr& handler, int count) { return pFind->FindText(handler, count); }

void TextWin::HiliteText(const QString& text) { pFind->HiliteText(text); }

const FindHandlerPtr& TextWin::FindHdlr() const { return pFind->FindHdlr(); }

void TextWin::ShowFront()
{
    // The window must be visible before it can be raised and made active, so show() comes first.
    show();
    raise();
    activateWindow();
}

void TextWin::ScrollToLineOf(int position)
{
    QTextCursor cursor(pEf->document());
    // The position is held within the text, as a document that has become shorter would reject a
    // larger one. The cursor is a local one, so the writer's selection does not move.
    cursor.setPosition(qBound(0, position, pArea->Length()));
    QScrollBar* bar = pEf->verticalScrollBar();
    bar->setValue(bar->value() + pEf->cursorRect(cursor).top());
}

void TextWin::HandleSelChange() { pCore->tracking.HandleSelChange(); }

void TextWin::SelectQuietly(int start, int length)
{
    // The finder's selections are made with Ignore set; HandleSelChange() is there for running the
    // tracking separately.
    const IgnoreScope ignore(pCore->state);
    pArea->Select(start, length);
}

void TextWin::Beep() { pHosts.prompts->Beep(); }

void TextWin::ClearAppFind()
{
    if (pHosts.find != nullptr)
        pHosts.find->CurrentFind().reset();
}
