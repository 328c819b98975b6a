/*
 * Builds the palette's widgets and passes the writer's actions to pCore, then copies the core's
 * state back into the widgets. Most actions go through Run, which holds off the list's selection
 * signal with pSyncing, calls the core and ends in Refresh. While it works, the core may come back
 * through pRelay for an item editor, the set chooser or a popup menu, and gets its answer before
 * it goes on. The CSS file panel differs: GetCSSFile hides the window, and HandleNotification
 * later shows it again and hands over the files. Widgets are placed by absolute geometry, which
 * Anchor, ResetDragger and ShowHideDefaultsCheck keep consistent when the size or the kind
 * changes.
 */
#include "windows/library/LibraryPaletteWin.h"

#include "foundation/TextHelpers.h"
#include "foundation/UserPrompts.h"
#include "model/DictionaryItemInterface.h"
#include "model/LibrarySets.h"
#include "model/StyleDef.h"
#include "model/UserDefCSS.h"
#include "ui/FontFamilies.h"
#include "ui/LibraryPaletteHost.h"
#include "ui/ListBoxItemModel.h"
#include "ui/controls/HCMenu.h"
#include "ui/controls/ObjectDragger.h"
#include "ui/controls/SelfAdjustingCheckBox.h"
#include "ui/controls/cMinusButton.h"
#include "ui/controls/cPlusButton.h"
#include "ui/dialogs/FileFolderDialog.h"
#include "ui/dialogs/LoadSetWin.h"
#include "windows/library/CSSDefWin.h"
#include "windows/library/GlossaryEditDlg.h"
#include "windows/library/HTMLEditDlg.h"
#include "windows/library/StyleEditorCC.h"
#include "windows/library/StylesEditorDlg.h"
#include "windows/library/TableHelperWin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace {

// The size all coordinates in the constructor are meant for: the list, for example, starts at 20
// and is 249 wide, which leaves 20 at the right of 289. A changed design size needs changed
// coordinates too.
constexpr int kDesignWidth = 289;
constexpr int kDesignHeight = 392;

// The set menu button's marker: a small triangle pointing down.
QIcon Smidget()
{
    QPixmap picture(12, 12);
    // A new QPixmap has undefined content, so it is cleared before anything is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 60, 60));
    painter.drawPolygon(QPolygonF({ QPointF(2, 4), QPointF(10, 4), QPointF(6, 9) }));
    return QIcon(picture);
}

// The edit button's pencil.
QIcon Pencil()
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pencil is drawn lying flat around the origin with its tip at (-8, 0); moving the origin
    // to the middle and turning by -45 degrees puts the tip at about (2, 14), the lower left
    // corner of the picture.
    painter.translate(8, 8);
    painter.rotate(-45);
    painter.setPen(QPen(QColor(70, 70, 70), 1));
    painter.setBrush(QColor(240, 190, 50));
    painter.drawRect(QRectF(-4, -2, 9, 4));
    painter.setBrush(QColor(230, 140, 150));
    painter.drawRect(QRectF(5, -2, 2, 4));
    painter.setBrush(QColor(235, 215, 170));
    painter.drawPolygon(QPolygonF({ QPointF(-4, -2), QPointF(-8, 0), QPointF(-4, 2) }));
    return QIcon(picture);
}

// Every button of the palette is in its Tab order and answers Space; a click leaves the keys
// where they were, with the list.
QToolButton* BevelButton(QWidget* parent, const QString& name, const QString& accessible)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// The core gets references out of pHosts, not out of the parameter, which has been moved from by
// then; so pHosts and pRelay must be set up before pCore. The libraries, host and prompts pointers
// are dereferenced here and must not be null.
LibraryPaletteWin::LibraryPaletteWin(LibraryPaletteHosts hosts, QWidget* parent)
    : WinCheckWin(QStringLiteral("LibraryPaletteWin"), parent)
    , pHosts(std::move(hosts))
    , pRelay(*this)
    , pCore(*pHosts.libraries, *pHosts.host, *pHosts.prompts, pRelay)
{
    setObjectName(QStringLiteral("LibraryPaletteWin"));
    setWindowTitle(QStringLiteral("Library Palette"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The window deletes itself once closed, so whoever keeps a pointer to it has to drop it on
    // Closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(kDesignWidth, 299);
    // The width may grow only from 289 to 400, while 32000 leaves the height practically free.
    setMaximumSize(400, 32000);
    pCentral = new QWidget(this);
    setCentralWidget(pCentral);
    const QFont small = FontFamilies::SmallSystem();

    // In the order of creation, each at its design place.
    pPreview = new QTextEdit(pCentral);
    pPreview->setObjectName(QStringLiteral("ef"));
    pPreview->setAccessibleName(QStringLiteral("Preview"));
    pPreview->setReadOnly(true);
    pPreview->setFont(small);
    pPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    pPreview->setGeometry(20, 252, 249, 59);
    pList = new QListView(pCentral);
    pList->setObjectName(QStringLiteral("lb"));
    pList->setAccessibleName(QStringLiteral("Library items"));
    pList->setFont(small);
    pList->setSelectionMode(QAbstractItemView::SingleSelection);
    pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Without this, Tab would step through the rows and the keys could not leave the list by it.
    pList->setTabKeyNavigation(false);
    pList->setGeometry(20, 49, 249, 189);
    // The model reads the core's rows in place and keeps no list of its own, so it must not be
    // used after pCore is gone; the destructor sees to that.
    pItems = new ListBoxItemModel(&pCore.lb, this);
    pList->setModel(pItems);
    pApply = new QPushButton(QStringLiteral("Apply"), pCentral);
    pApply->setObjectName(QStringLiteral("ApplyBtn"));
    QFont applyFont = small;
    applyFont.setPointSize(11);
    pApply->setFont(applyFont);
    pApply->setGeometry(20, 352, 249, 22);
    // The filter sees a mouse press before the button does, which lets the core open a menu on the
    // press instead of after the release.
    pApply->installEventFilter(this);
    pSetMenu = BevelButton(pCentral, QStringLiteral("SetLoadSavePop"), QStringLiteral("Manage custom libraries"));
    pSetMenu->setIcon(Smidget());
    pSetMenu->setToolTip(QStringLiteral("Manage custom libraries"));
    pSetMenu->setGeometry(245, 17, 24, 20);
    pDragger = new ObjectDragger(pCentral);
    pDragger->setObjectName(QStringLiteral("dragger"));
    pDragger->setAccessibleName(QStringLiteral("Splitter"));
    pDragger->Vertical = false;
    pDragger->ShowOval = true;
    pDragger->setGeometry(0, 241, kDesignWidth, 8);
    // Lies over the preview, being created after it under the same parent, and takes the mouse in
    // its place. It has to follow the preview's geometry, so code that moves the preview sets the
    // cover again afterwards.
    pCover = new QWidget(pCentral);
    pCover->setObjectName(QStringLiteral("DisplayCover"));
    pCover->setAttribute(Qt::WA_TranslucentBackground);
    pCover->setGeometry(20, 252, 249, 66);
    pCover->installEventFilter(this);
    pPlus = new cPlusButton(pCentral);
    pPlus->setObjectName(QStringLiteral("PlusBtn"));
    pPlus->setAccessibleName(QStringLiteral("New item"));
    pPlus->setGeometry(20, 317, 24, 22);
    pMinus = new cMinusButton(pCentral);
    pMinus->setObjectName(QStringLiteral("MinusBtn"));
    pMinus->setAccessibleName(QStringLiteral("Delete item"));
    pMinus->setGeometry(43, 317, 24, 22);
    pEdit = BevelButton(pCentral, QStringLiteral("EditBtn"), QStringLiteral("Edit item"));
    pEdit->setIcon(Pencil());
    pEdit->setGeometry(80, 317, 24, 22);
    pMisc = BevelButton(pCentral, QStringLiteral("MiscOptionsBtn"), QStringLiteral("Further actions"));
    pMisc->setText(QStringLiteral("\u2026"));
    QFont bold = pMisc->font();
    bold.setBold(true);
    pMisc->setFont(bold);
    pMisc->setGeometry(116, 317, 24, 22);
    pHide = new SelfAdjustingCheckBox(QStringLiteral("Hide default CSS styles"), pCentral);
    pHide->setObjectName(QStringLiteral("HideDefaultCSSCB"));
    pHide->setFont(small);
    pHide->setGeometry(49, 319, 156, 20);
    // Stays hidden until Refresh finds that the kind shown has the check box.
    pHide->hide();
    // The position of an entry is its kind's index: KindClicked uses it in
    // LibraryPaletteCore::Kinds(), and Init uses KindIndex to find the button. Both orders must
    // change together.
    const struct {
        const char* name;
        const char* caption;
        const char* tip;
        QRect place;
    } kinds[] = {
        { "QuickStylBtn", "QS", "Display QuickStyle listings", QRect(20, 17, 32, 22) },
        { "GlossaryBtn", "GL", "Display Glossary listings", QRect(64, 17, 32, 22) },
        { "PlaceholderBtn", "PH", "Display Placeholder listings", QRect(108, 17, 32, 22) },
        { "CSSBtn", "CSS", "Display CSS snippets", QRect(152, 17, 32, 22) },
        { "HTMLBtn", "HTML", "Display HTML snippets", QRect(196, 17, 40, 22) },
    };
    for (const auto& kind : kinds) {
        QToolButton* button = BevelButton(pCentral, QString::fromLatin1(kind.name), QString::fromLatin1(kind.tip));
        button->setText(QString::fromLatin1(kind.caption));
        button->setToolTip(QString::fromLatin1(kind.tip));
        button->setCheckable(true);
        button->setFont(small);
        button->setGeometry(kind.place);
        pKinds.append(button);
    }
    resize(kDesignWidth, kDesignHeight);
    // Remembers the size the geometries now fit. resizeEvent moves the widgets by the difference
    // from it, so it has to match the coordinates set above.
    pLaidOutSize = QSize(kDesignWidth, kDesignHeight);
    pCentral->resize(pLaidOutSize);

    // The keyboard order: the set menu, the list, the preview, Apply, the item buttons, the check
    // box, then the kind buttons from GL round to QS.
    QList<QWidget*> order { pSetMenu, pList, pPreview, pApply, pPlus, pMinus, pEdit, pMisc, pHide };
    // With five buttons the remainder gives the indexes 1, 2, 3, 4, 0.
    for (int i = 1; i <= pKinds.size(); ++i)
        order.append(pKinds.at(i % pKinds.size()));
    // setTabOrder only links two widgets, so the whole order is made of neighbouring pairs, first
    // to last.
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
    pList->setContextMenuPolicy(Qt::CustomContextMenu);

    for (int i = 0; i < pKinds.size(); ++i)
        connect(pKinds[i], &QToolButton::clicked, this, [this, i] { KindClicked(i); });
    // The list's current row is where the keys are; only a selected row is the writer's choice.
    // The list taking the keys makes its first row current without choosing it.
    connect(pList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Selection changes made by Refresh, or by rows coming and going during a core action,
        // stop here; otherwise they would reach lb_Change as if the writer had made them.
        if (pSyncing)
            return;
        const QModelIndexList chosen = pList->selectionModel()->selectedRows();
        // The row is taken out before Run starts, because the core may change the list while it
        // works; an empty selection becomes -1.
        Run([this, row = chosen.isEmpty() ? -1 : chosen.first().row()] { pCore.lb_Change(row); });
    });
    // Once an editor has closed, the keys go to the list.
    connect(pList, &QListView::doubleClicked, this, [this] {
        Run([this] { pCore.EditBtn_Action(); });
        pList->setFocus();
    });
    connect(pPlus, &QToolButton::clicked, this, [this] {
        Run([this] { pCore.PlusBtn_Action(); });
        pList->setFocus();
    });
    connect(pMinus, &QToolButton::clicked, this, [this] { Run([this] { pCore.MinusBtn_Action(); }); });
    connect(pEdit, &QToolButton::clicked, this, [this] {
        Run([this] { pCore.EditBtn_Action(); });
        pList->setFocus();
    });
    // The menu buttons open their menus on the press, by the mouse or by Space; the button comes
    // up again when its menu has closed, so that the key's release presses nothing more.
    connect(pMisc, &QToolButton::pressed, this, [this] {
        Run([this] { pCore.MiscOptionsBtn_MouseDown(); });
        pMisc->setDown(false);
    });
    connect(pSetMenu, &QToolButton::pressed, this, [this] {
        Run([this] { pCore.SetLoadSavePop_MouseDown(); });
        pSetMenu->setDown(false);
    });
    connect(pList, &QWidget::customContextMenuRequested, this, &LibraryPaletteWin::ShowListMenu);
    connect(pHide, &QCheckBox::clicked, this,
        [this](bool checked) { Run([this, checked] { pCore.HideDefaultCSSCB_Action(checked); }); });
    // A mouse press is handled by the event filter; a click comes only from the keyboard, which
    // opens the menus of snippets and CSS definitions at the button.
    connect(pApply, &QPushButton::clicked, this, [this] {
        // ApplyBtn_Action runs only if the core did not already deal with the press, for instance
        // by a menu; calling both regardless could apply twice.
        Run([this] {
            if (!pCore.ApplyBtn_MouseDown())
                pCore.ApplyBtn_Action();
        });
    });
    // Dragging the splitter changes the preview's geometry without a resizeEvent of this window,
    // so the cover is fitted again when the mouse is released.
    connect(pDragger, &ObjectDragger::MouseUp, this, [this] { pCover->setGeometry(pPreview->geometry()); });
    // Brings buttons, caption and preview to the core's starting state; with no kind chosen yet,
    // the design layout stays as it is.
    Refresh();
}

// Members are destroyed before the child widgets, so pCore and its rows go while the list view
// still exists. Taking the model away first keeps the view from asking for rows that are gone.
LibraryPaletteWin::~LibraryPaletteWin() { pList->setModel(nullptr); }

// Connects the splitter to the list above and the preview below it, then lays it out. Needs the
// finished geometry of both, so it belongs after construction.
void LibraryPaletteWin::Open()
{
    AutoSizePosition = true;
    pDragger->Vertical = false;
    pDragger->Init(pList, pPreview, 90, 40);
    if (width() < kDesignWidth)
        resize(kDesignWidth, height());
    ResetDragger();
}

void LibraryPaletteWin::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the close, so receivers still find a complete window.
    Q_EMIT Closed();
    WinCheckWin::closeEvent(event);
}

void LibraryPaletteWin::resizeEvent(QResizeEvent* event)
{
    WinCheckWin::resizeEvent(event);
    const QSize now = pCentral->size();
    // Only the change since the last layout is applied, and the new size is then remembered, so no
    // difference is counted twice. Going from 289 x 392 to 320 x 450 gives Anchor 31 and 58.
    if (now != pLaidOutSize && pLaidOutSize.isValid()) {
        Anchor(now.width() - pLaidOutSize.width(), now.height() - pLaidOutSize.height());
        pLaidOutSize = now;
    }
    // Anchor does not move the splitter or the cover vertically; their places are derived here
    // from the list and the preview, which must have been moved before.
    ResetDragger();
    pCover->setGeometry(pPreview->geometry());
}

// Moves or stretches the widgets by the change in size. The list takes all the extra height and
// what lies below it moves down: with 31 and 58 the list goes from 249 x 189 to 280 x 247, and the
// preview from y 252 to 310 at unchanged height. The kind buttons are left out and stay at the
// upper left.
void LibraryPaletteWin::Anchor(int dw, int dh)
{
    // In each direction stretching wins over moving, so a widget with both flags set would only
    // grow.
    const auto move = [dw, dh](QWidget* widget, bool stretchWide, bool right, bool stretchHigh, bool bottom) {
        QRect place = widget->geometry();
        if (stretchWide)
            place.setWidth(place.width() + dw);
        else if (right)
            place.translate(dw, 0);
        if (stretchHigh)
            place.setHeight(place.height() + dh);
        else if (bottom)
            place.translate(0, dh);
        widget->setGeometry(place);
    };
    move(pPreview, true, false, false, true);
    move(pList, true, false, true, false);
    move(pApply, true, false, false, true);
    move(pSetMenu, false, true, false, false);
    move(pDragger, true, false, false, false);
    move(pCover, true, false, false, false);
    for (QWidget* widget : { static_cast<QWidget*>(pPlus), static_cast<QWidget*>(pMinus), static_cast<QWidget*>(pEdit),
             static_cast<QWidget*>(pMisc), static_cast<QWidget*>(pHide) })
        move(widget, false, false, false, true);
}

// Puts the splitter 2 pixels below the list and makes it as wide; its height is kept.
void LibraryPaletteWin::ResetDragger()
{
    pDragger->setGeometry(pList->x(), pList->y() + pList->height() + 2, pList->width(), pDragger->height());
}

// Lays out the column from the bottom up: button row, preview, splitter, and the list takes what
// is left. With Apply at y 352 the row is at 317, or at 283 when the check box needs the space
// between the row and Apply. The preview keeps its height, so showing the check box costs the list
// 34 pixels.
void LibraryPaletteWin::ShowHideDefaultsCheck(bool show)
{
    const int row = pApply->y() - (show ? 69 : 35);
    for (QWidget* button : { static_cast<QWidget*>(pPlus), static_cast<QWidget*>(pMinus), static_cast<QWidget*>(pEdit),
             static_cast<QWidget*>(pMisc) })
        button->move(button->x(), row);
    pPreview->move(pPreview->x(), row - pPreview->height());
    pDragger->move(pDragger->x(), pPreview->y() - pDragger->height() - 3);
    // In a very low window the difference could become negative, so the height stops at 0.
    pList->resize(pList->width(), std::max(0, pDragger->y() - pList->y() - 3));
    pHide->move(pPlus->x(), pHide->y());
    pHide->setVisible(show);
}

bool LibraryPaletteWin::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pApply && event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && pApply->isEnabled()) {
        // Run calls the action before it returns, so the captured reference is still valid and
        // handled holds the core's answer.
        bool handled = true;
        Run([this, &handled] { handled = pCore.ApplyBtn_MouseDown(); });
        // True swallows the press, and no click follows. False lets the button take it; the
        // release then emits clicked, whose handler asks ApplyBtn_MouseDown again before it calls
        // ApplyBtn_Action.
        return handled;
    }
    if (watched == pCover && event->type() == QEvent::MouseButtonDblClick) {
        pHosts.prompts->myAlert(QStringLiteral("This field is for display purposes only."), false);
        return true;
    }
    // The preview under the cover still scrolls.
    if (watched == pCover && event->type() == QEvent::Wheel)
        return QApplication::sendEvent(pPreview->viewport(), event);
    return WinCheckWin::eventFilter(watched, event);
}

void LibraryPaletteWin::ShowListMenu(const QPoint& at)
{
    // The item buttons' commands, enabled as the buttons are, where a right click, the Menu key
    // or Shift+F10 asks for them.
    QMenu menu(this);
    // Each command clicks its button, so menu and button share one path, including the focus going
    // back to the list. The enabled state is read once, when the menu is built.
    const auto add = [&menu](QAbstractButton* button, const QString& caption) {
        QAction* action = menu.addAction(caption);
        action->setEnabled(button->isEnabled());
        connect(action, &QAction::triggered, button, &QAbstractButton::click);
    };
    add(pApply, pApply->text());
    add(pPlus, pPlus->accessibleName());
    add(pEdit, pEdit->accessibleName());
    add(pMinus, pMinus->accessibleName());
    // A scroll area reports the requested position relative to its viewport, so the viewport has
    // to map it, not the list itself.
    menu.exec(pList->viewport()->mapToGlobal(at));
}

// The click has already toggled the button, so clicking the kind shown a second time would leave
// it up; setting every button again keeps exactly the clicked one down. setChecked emits no
// clicked signal, so this does not call itself.
void LibraryPaletteWin::KindClicked(int index)
{
    // Sticky: the clicked button stays down, the others come up.
    for (int i = 0; i < pKinds.size(); ++i)
        pKinds[i]->setChecked(i == index);
    Run([this, index] { pCore.SetPaletteTypeFromButton(LibraryPaletteCore::Kinds()[index], index); });
}

void LibraryPaletteWin::InitListFile(const QString& kind, const QString& file, bool isSettingsFile)
{
    // Goes to the core without Run, so nothing on screen is refreshed by it.
    pCore.InitListFile(kind, file, isSettingsFile);
}

void LibraryPaletteWin::Init()
{
    for (QToolButton* button : std::as_const(pKinds))
        button->setChecked(false);
    Run([this] { pCore.Init(); });
    // The core may choose no kind; a negative index then leaves all the kind buttons up. Setting
    // the button does not emit clicked, so the kind is not chosen a second time.
    if (const qint32 index = LibraryPaletteCore::KindIndex(pCore.Type()); index >= 0)
        pKinds[index]->setChecked(true);
}

void LibraryPaletteWin::TakeFocus()
{
    show();
    raise();
    activateWindow();
    pList->setFocus(Qt::ActiveWindowFocusReason);
}

void LibraryPaletteWin::FrontWindowChanged()
{
    // Only Apply's enabled state is brought up to date. A full Refresh would fill the preview
    // again and lose its scroll position each time an editor comes to the front.
    pCore.FrontWindowChanged();
    pApply->setEnabled(pCore.ApplyEnabled());
}

void LibraryPaletteWin::UpdateList(const QString& kind)
{
    Run([this, &kind] { pCore.UpdateList(kind); });
}

// Runs one core action with selection signals held off, then shows the result. The earlier
// pSyncing is put back instead of false, because actions can nest: a dialog opened by the core may
// lead to another Run, and the outer action must stay guarded after the inner one ends.
void LibraryPaletteWin::Run(const std::function<void()>& action)
{
    // The view's selection follows the core's: rows going while the core works are no choice
    // of the writer's.
    const bool syncing = pSyncing;
    pSyncing = true;
    action();
    pSyncing = syncing;
    Refresh();
}

void LibraryPaletteWin::Refresh()
{
    const bool syncing = pSyncing;
    pSyncing = true;
    // The core's row is checked against the model's count before it is used; -1 or a row beyond
    // the end clears the selection. clearSelection leaves the current row alone, so the keyboard
    // keeps its place in the list.
    const int row = pCore.lb.ListIndex();
    if (row >= 0 && row < pItems->rowCount())
        pList->setCurrentIndex(pItems->index(row, 0));
    else
        pList->selectionModel()->clearSelection();
    pSyncing = syncing;
    pMinus->setEnabled(pCore.MinusEnabled());
    pEdit->setEnabled(pCore.EditEnabled());
    pMisc->setEnabled(pCore.MiscEnabled());
    pApply->setEnabled(pCore.ApplyEnabled());
    pApply->setText(pCore.ApplyCaption());
    // The handler listens to clicked, which setChecked does not emit, so this does not get back to
    // HideDefaultCSSCB_Action.
    pHide->setChecked(pCore.HideDefaultsChecked());
    if (!pCore.Type().isEmpty()) {
        // The preview reaches down to the button row, and the row sits above the check box when
        // the kind has one.
        pPreview->move(pPreview->x(), pDragger->y() + pDragger->height() + 3);
        // Must come before ShowHideDefaultsCheck, which keeps the preview's height and works
        // upwards from it. If the row does not move, the same offsets of 3 pixels cancel out and
        // the splitter stays where the writer dragged it.
        pPreview->resize(pPreview->width(), std::max(0, pPlus->y() - pPreview->y()));
        ShowHideDefaultsCheck(pCore.HideDefaultsShown());
        pCover->setGeometry(pPreview->geometry());
    }
    ShowPreview();
}

// Fills the preview afresh in a single format: the small system font in black, italic for a note.
// A styled preview then overrides these, its own italic setting replacing the note's; an empty
// font name or a size of 0 keeps the base value.
void LibraryPaletteWin::ShowPreview()
{
    const PalettePreview& preview = pCore.Preview();
    pPreview->clear();
    QTextCharFormat format;
    format.setFont(FontFamilies::SmallSystem());
    format.setForeground(QColor(Qt::black));
    if (preview.note)
        format.setFontItalic(true);
    if (preview.styled) {
        if (!preview.font.isEmpty())
            format.setFontFamilies({ preview.font });
        if (preview.size > 0)
            format.setFontPointSize(preview.size);
        format.setFontWeight(preview.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(preview.italic);
        format.setFontUnderline(preview.underline);
        format.setForeground(QColor::fromRgb(preview.color.rgb));
    }
    QTextCursor cursor(pPreview->document());
    cursor.insertText(preview.text, format);
    // The cursor goes near the start so that a long text shows its beginning. Empty text has no
    // position 1, hence the minimum, which gives 0.
    cursor.setPosition(std::min(1, int(preview.text.size())));
    pPreview->setTextCursor(cursor);
}

// Receives the file panel's answer. The window comes back in either case, since GetCSSFile had
// hidden it; with no results, or Results 0, the core is not called and nothing is imported.
void LibraryPaletteWin::HandleNotification(const Notification& notification)
{
    show();
    raise();
    activateWindow();
    const std::shared_ptr<const OpenPanelResults> results = notification.contents;
    if (results && results->Results != 0)
        Run([this, files = results->files] { pCore.HandleChooseCSSFile(files); });
}

// Opens the editor belonging to the kind and returns what its init gives back. The casts pass a
// null item on as null, which asks for a new item. Glossary entries and placeholders share one
// dialog, which is told the kind. An unknown kind beeps and returns null, which the caller sees as
// a Cancel.
std::shared_ptr<DictionaryItemInterface> LibraryPaletteWin::EditItem(
    const QString& kind, const std::shared_ptr<DictionaryItemInterface>& item)
{
    if (Text::Equals(kind, LibrarySets::kQuickStyle)) {
        StylesEditorDlg editor(pHosts.styleHosts(), *pHosts.libraries, this);
        return editor.init(std::dynamic_pointer_cast<StyleDef>(item));
    }
    if (Text::Equals(kind, LibrarySets::kCSSDefinitions)) {
        CSSDefWin editor(*pHosts.prompts, *pHosts.libraries, this);
        return editor.init(std::dynamic_pointer_cast<UserDefCSS>(item));
    }
    if (Text::Equals(kind, LibrarySets::kGlossary) || Text::Equals(kind, LibrarySets::kPlaceholder)) {
        GlossaryEditDlg editor(EditorHosts(), this);
        return editor.init(item, kind);
    }
    if (Text::Equals(kind, LibrarySets::kHTMLSnippets)) {
        HTMLEditDlg editor(EditorHosts(), this);
        return editor.init(item);
    }
    pHosts.prompts->Beep();
    return nullptr;
}

LibraryEditorHosts LibraryPaletteWin::EditorHosts() const
{
    return { pHosts.styleHosts(), *pHosts.libraries, pHosts.glossary };
}

QString LibraryPaletteWin::ChooseSet(const QStringList& names)
{
    LoadSetWin chooser(this);
    return chooser.init(names).toString();
}

// Shows the items and waits for the choice. The answer is the item's text, not its position, so
// items of one menu need different texts for the core to tell them apart.
QString LibraryPaletteWin::PopupMenu(const QList<PaletteMenuItem>& items, MenuPlace place)
{
    HCMenu menu;
    menu.FontSize = 11;
    for (const PaletteMenuItem& item : items) {
        auto entry = std::make_shared<ConItem>(item.text);
        entry->Enabled = item.enabled;
        if (item.italic)
            entry->Style = QStringLiteral("Italic");
        menu.Items.push_back(entry);
    }
    // The set menu opens 4 pixels below its button, from the button's left edge; otherwise the
    // mouse position at this moment counts.
    const QPoint at
        = place == MenuPlace::SetButton ? pSetMenu->mapToGlobal(QPoint(0, pSetMenu->height() + 4)) : QCursor::pos();
    HCMenu* chosen = menu.Open(at.x(), at.y(), this);
    // No choice can show as a null menu or as an index outside the items; both become the empty
    // string. The items are looked up in the menu that Open returned, as the index belongs to that
    // one.
    if (chosen == nullptr || chosen->SelectedItem < 0 || chosen->SelectedItem >= qint32(chosen->Items.size()))
        return QString();
    return chosen->Items[std::size_t(chosen->SelectedItem)]->Text;
}

// Returns at once, with the palette hidden until HandleNotification shows it again. This window is
// passed along to the panel, so it has to exist until the answer arrives.
void LibraryPaletteWin::GetCSSFile()
{
    hide();
    Globals::OpenFile(QStringLiteral("Choose CSS or HTML file"), {},
        { QStringLiteral("css"), QStringLiteral("html"), QStringLiteral("htm"), QStringLiteral("HTML"),
            QStringLiteral("HTM") },
        QStringLiteral("CSSFile"), QString(), this, false, false);
}

void LibraryPaletteWin::OpenTableHelper(LibraryTarget& target)
{
    // The helper comes from Instance and is not built here as the modal editors are; init gives it
    // the text field of the target passed in this call.
    TableHelperWin::Instance(EditorHosts(), this)->init(target.TextField());
}
