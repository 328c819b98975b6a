#pragma once

// The floating "Library Palette": one kind of library item at a time as a sorted list, a
// read-only preview under a splitter, the item and set buttons, and Apply for the front page
// editor. Its logic is LibraryPaletteCore's; the window shows the core's state after every action
// and answers the core's dialogs and menus.

#include "ui/WinCheckWin.h"
#include "ui/dialogs/Notifier.h"
#include "windows/library/LibraryEditorHosts.h"
#include "windows/library/LibraryPaletteCore.h"
#include "windows/library/StyleEditorCC.h"

#include <QPointer>

#include <functional>
#include <memory>

class GlossaryHost;
class ListBoxItemModel;
class MenusHost;
class ObjectDragger;
class QCheckBox;
class QListView;
class QPushButton;
class QTextEdit;
class QToolButton;
class SelfAdjustingCheckBox;

// What the palette's item editors are made with.
struct LibraryPaletteHosts {
    LibrariesHost* libraries = nullptr;
    LibraryPaletteHost* host = nullptr;
    UserPrompts* prompts = nullptr;
    // The style pane's hosts for the quick-style editor; the help of the set menu.
    std::function<StyleEditorHosts()> styleHosts;
    // Where the glossary editor stores an accepted entry; null stores nothing.
    GlossaryHost* glossary = nullptr;
};

class LibraryPaletteWin final : public WinCheckWin, public Receiver, private LibraryPaletteDialogs {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LibraryPaletteWin)
public:
    explicit LibraryPaletteWin(LibraryPaletteHosts hosts, QWidget* parent = nullptr);
    ~LibraryPaletteWin() override;

    LibraryPaletteCore& Core() { return pCore; }

    // The book's default set files, then the kind shown last.
    void InitListFile(const QString& kind, const QString& file, bool isSettingsFile);
    void Init();
    void UpdateList(const QString& kind);
    // In front and active, with the focus on the list.
    void TakeFocus();
    // A page editor came to the front or closed: Apply follows the front editor.
    void FrontWindowChanged();
    QString Type() const { return pCore.Type(); }

    // The CSS file panel's answer.
    void HandleNotification(const Notification& notification) override;

    // Tests answer the palette's dialogs and menus instead of the writer; null restores them.
    void SetDialogs(LibraryPaletteDialogs* dialogs) { pTestDialogs = dialogs; }

    // The controls, as the Parts name them.
    QListView* lb() const { return pList; }
    QTextEdit* ef() const { return pPreview; }
    QWidget* DisplayCover() const { return pCover; }
    QPushButton* ApplyBtn() const { return pApply; }
    QToolButton* SetLoadSavePop() const { return pSetMenu; }
    ObjectDragger* dragger() const { return pDragger; }
    QToolButton* PlusBtn() const { return pPlus; }
    QToolButton* MinusBtn() const { return pMinus; }
    QToolButton* EditBtn() const { return pEdit; }
    QToolButton* MiscOptionsBtn() const { return pMisc; }
    SelfAdjustingCheckBox* HideDefaultCSSCB() const { return pHide; }
    // The kind buttons by kind index: QS, GL, PH, CSS, HTML.
    QToolButton* KindButton(int index) const { return pKinds.at(index); }

    // The windows' shared arithmetic of the button row, the preview, the splitter and the list.
    void ShowHideDefaultsCheck(bool show);
    void ResetDragger();

Q_SIGNALS:
    void Closed();

protected:
    void Open() override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // LibraryPaletteDialogs, the writer's answers.
    std::shared_ptr<DictionaryItemInterface> EditItem(
        const QString& kind, const std::shared_ptr<DictionaryItemInterface>& item) override;
    QString ChooseSet(const QStringList& names) override;
    QString PopupMenu(const QList<PaletteMenuItem>& items, MenuPlace place) override;
    void GetCSSFile() override;
    void OpenTableHelper(LibraryTarget& target) override;
    // What the glossary, snippet and table dialogs are made with.
    LibraryEditorHosts EditorHosts() const;

    LibraryPaletteDialogs& Dialogs() { return pTestDialogs != nullptr ? *pTestDialogs : *this; }
    // Runs a core action and shows the state it leaves.
    void Run(const std::function<void()>& action);
    void Refresh();
    void ShowPreview();
    void KindClicked(int index);
    // The list's contextual menu at a point of its viewport.
    void ShowListMenu(const QPoint& at);
    // Moves the controls anchored to an edge by the change of the window's size.
    void Anchor(int dw, int dh);

    // Forwards the core's dialogs to the window or the test's.
    class DialogRelay final : public LibraryPaletteDialogs {
    public:
        explicit DialogRelay(LibraryPaletteWin& window)
            : pWindow(window)
        {
        }
        std::shared_ptr<DictionaryItemInterface> EditItem(
            const QString& kind, const std::shared_ptr<DictionaryItemInterface>& item) override
        {
            return pWindow.Dialogs().EditItem(kind, item);
        }
        QString ChooseSet(const QStringList& names) override { return pWindow.Dialogs().ChooseSet(names); }
        QString PopupMenu(const QList<PaletteMenuItem>& items, MenuPlace place) override
        {
            return pWindow.Dialogs().PopupMenu(items, place);
        }
        void GetCSSFile() override { pWindow.Dialogs().GetCSSFile(); }
        void OpenTableHelper(LibraryTarget& target) override { pWindow.Dialogs().OpenTableHelper(target); }

    private:
        LibraryPaletteWin& pWindow;
    };

    LibraryPaletteHosts pHosts;
    DialogRelay pRelay;
    LibraryPaletteDialogs* pTestDialogs = nullptr;
    LibraryPaletteCore pCore;
    ListBoxItemModel* pItems = nullptr;
    QWidget* pCentral = nullptr;
    QListView* pList = nullptr;
    QTextEdit* pPreview = nullptr;
    QWidget* pCover = nullptr;
    QPushButton* pApply = nullptr;
    QToolButton* pSetMenu = nullptr;
    ObjectDragger* pDragger = nullptr;
    QToolButton* pPlus = nullptr;
    QToolButton* pMinus = nullptr;
    QToolButton* pEdit = nullptr;
    QToolButton* pMisc = nullptr;
    SelfAdjustingCheckBox* pHide = nullptr;
    QList<QToolButton*> pKinds;
    // While the window sets the view's selection from the core's.
    bool pSyncing = false;
    QSize pLaidOutSize;
};
