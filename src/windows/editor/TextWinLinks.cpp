// The page editor window's part in links and anchors: the link commands wired to the book,
// their menu items, and the check of a loaded page's links.

#include "model/BookSettings.h"
#include "model/ModelContext.h"
#include "model/PageStore.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/MenuCommands.h"
#include "ui/MenuState.h"
#include "ui/PageEditorWindow.h"
#include "windows/editor/TextWin.h"
#include "windows/editor/TextWinEditField.h"

#include <QPushButton>

// Joins the link strip, context menu, drops and menu commands to the objects in pCore that work on
// the page, with pLinkTargets answering which page an id stands for. ConnectLinks needs pCore,
// pLinkCont and pSourceRef to be set, and it must run before a source page is opened or loaded
// links are checked, as those methods use pLinkTargets without a null test. From then on a signal
// or menu handler runs a small lambda that calls into pCore, while opening a page, finding it in
// the list and alerting go out through pHosts.
void TextWin::ConnectLinks()
{
    PageEditorCore& core = *pCore;
    // The window owns the targets and the core's parts get the bare pointer, so whoever replaces
    // this object must repeat the SetTargets calls below.
    pLinkTargets = std::make_unique<EditorLinkTargets>(pHosts.model, book);
    core.linkCommands.SetTargets(pLinkTargets.get(), pHosts.linkDialogs);
    core.linkCommands.pageId = pSourceRef->id;
    core.anchors.SetTargets(pLinkTargets.get());
    core.drops.SetTargets(pLinkTargets.get());
    EditorHooks& hooks = core.context.hooks;
    hooks.pageExists = [this](qint32 pageId) { return pLinkTargets->PageExists(pageId); };
    ContextMenuCommands& commands = core.contextMenu.commands;
    commands.GoToSourcePage = [this](qint32 pageId) { GoToSourcePage(pageId); };
    commands.ShowSourceInList = [this](qint32 pageId) { ShowSourceInList(pageId); };

    LinkCommands& links = core.linkCommands;
    // The lambda holds a reference into pCore, so the strip must not call it after pCore is gone.
    pLinkCont->FullLink = [&links](const QString& idText) { return links.FullLinkFromID(idText); };
    connect(pLinkCont, &LinkContainer::MakeLinkPressed, this, [&links] { links.MakeLink(); });
    connect(pLinkCont, &LinkContainer::LinkFromListPressed, this, [&links] { links.HandleLinkFromHilite(); });
    connect(pLinkCont, &LinkContainer::ClearPressed, this, [this, &core] {
        core.links.ClearLink();
        // With the link gone, the buttons depend on the selection alone: a selection of only
        // spaces trims to nothing and disables them.
        pLinkCont->EnableLinkButtons(!core.context.area.SelText().trimmed().isEmpty());
    });
    connect(pLinkCont, &LinkContainer::FocusTaken, this, [this] { pEf->setFocus(); });
    connect(pLinkCont, &LinkContainer::Dropped, this, [this, &core](const QString& payload, bool seeAlso) {
        const QString seeAlsoText = Preferences::StringValue(PreferenceKeys::kSeeAlsoText, QString());
        // A link made by the drop brings this window forward, a refused drop empties the field,
        // and an ignored one changes neither.
        switch (core.drops.DropObject(payload, seeAlso, seeAlsoText)) {
        case LinkStripDrops::Outcome::Linked:
            show();
            raise();
            activateWindow();
            break;
        case LinkStripDrops::Outcome::Refused:
            pLinkCont->ClearField();
            break;
        case LinkStripDrops::Outcome::Ignored:
            break;
        }
    });
}

void TextWin::AddLinkHandlers()
{
    LinkCommands& links = pCore->linkCommands;
    pHandlers.Bind(MenuCommands::kEditMakeHyperLink, [&links] {
        links.MakeLink();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditWeblink, [this, &links] {
        // The same isWebLink test picks the item's text in EnableLinkItems; change both together,
        // or the menu will name one action and run the other.
        if (pCore->links.isWebLink())
            links.EditWebLinkAdddress(pCore->context.area.SelStart());
        else
            links.MakeWebLink();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditClearlinks, [&links] {
        links.ClearLinkStyles();
        return true;
    });
    pHandlers.Bind(MenuCommands::kEditAddPageAnchor, [this] {
        pCore->anchors.AddPageAnchor();
        return true;
    });
}

bool TextWin::HasSelectedText() const { return pCore && pCore->context.area.SelLength() > 0; }

bool TextWin::SelectionInTag() const { return pCore && pCore->tags.isInTag(); }

int TextWin::LinkFieldWidth() const { return pLinkCont != nullptr ? pLinkCont->ef()->width() : 0; }

// Presses the strip's own button rather than calling the link command, so a disabled button makes
// this do nothing.
void TextWin::LinkFromList()
{
    if (pLinkCont != nullptr)
        pLinkCont->LinkHiliteBtn()->click();
}

// A selection of one character enables neither link item. Five characters outside a tag enable
// both, inside an ordinary tag neither, and inside a placeholder tag the web link alone.
void TextWin::EnableLinkItems(MenuState& state)
{
    PageEditorCore& core = *pCore;
    const bool twoOrMore = core.context.area.SelLength() >= 2;
    const bool inTag = core.tags.isInTag();
    state.Enable(MenuCommands::kEditMakeHyperLink, twoOrMore && !inTag);
    // Inside a placeholder tag a web link may be made; inside any other tag not.
    state.Enable(MenuCommands::kEditWeblink, twoOrMore && (core.state.inPlaceholder || !inTag));
    state.SetText(MenuCommands::kEditWeblink,
        core.links.isWebLink() ? QStringLiteral("Edit Web link") : QStringLiteral("Web link"));
    // PageLinks may be null, so it is tested before its count is read; without links there is
    // nothing to clear.
    state.Enable(MenuCommands::kEditClearlinks, core.state.PageLinks && core.state.PageLinks->Count() > 0);
    state.Enable(MenuCommands::kEditAddPageAnchor, true);
}

void TextWin::GoToSourcePage(qint32 pageId)
{
    const FolderRefPtr node = pLinkTargets->GetRefFromID(pageId);
    // An id that no longer leads to a page, or a host without editors, ends in a beep. If OpenPage
    // gives no editor, nothing more happens here.
    if (!node || pHosts.editors == nullptr) {
        pHosts.prompts->Beep();
        return;
    }
    if (PageEditorWindow* editor = pHosts.editors->OpenPage(node, book)) {
        if (QWidget* window = editor->EditorWidget()) {
            window->show();
            window->raise();
            window->activateWindow();
        }
    }
}

void TextWin::ShowSourceInList(qint32 pageId)
{
    const FolderRefPtr node = pLinkTargets->GetRefFromID(pageId);
    if (!node || pHosts.project == nullptr) {
        pHosts.prompts->Beep();
        return;
    }
    pHosts.project->FindInList(node);
}

void TextWin::CheckLoadedLinks()
{
    PageEditorCore& core = *pCore;
    core.rawLinks.CheckZOVLinks([this](qint32 pageId) { return pLinkTargets->PageExists(pageId); });
    // The message is built from badLinks after the check has run, and an empty message means no
    // alert.
    const QString message = PageStore::BrokenLinksMessage(core.state.badLinks);
    if (!message.isEmpty())
        pHosts.prompts->myAlert(message, true);
}
