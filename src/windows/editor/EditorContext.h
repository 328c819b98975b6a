#pragma once

// What the editing logic of one page editor shares: its text area, the window's fields that
// the editing operations read and set, the strips above the text and the user prompts. The
// window owns all of it; the logic classes are given the context and keep no state of their
// own beyond what they are named for.

#include "foundation/UserPrompts.h"
#include "model/ImageRef.h"
#include "model/LinkRef.h"
#include "model/PageDocument.h"
#include "model/PageStore.h"
#include "windows/editor/AnchorRecords.h"
#include "windows/editor/EditorTextArea.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One raw-HTML section: the 1-based position of its opening tag and the distance from there to
// its closing tag.
struct ZOVSection {
    int start = 0;
    int length = 0;
    friend bool operator==(const ZOVSection&, const ZOVSection&) = default;
};

// The window's fields that the editing operations share.
struct EditorState {
    bool Ignore = false;
    bool isClosing = false;

    bool WithinTag = false;
    bool SelectionIsLink = false;
    bool InImage = false;
    bool InStyle = false;
    bool inPlaceholder = false;
    bool inAnchor = false;
    bool isInTranslationTag = false;

    bool isCustomHTML = false;
    QList<ZOVSection> ZOVSections;

    QString BaseFont = QStringLiteral("Lucida Grande");
    qint32 BaseSize = 12;

    ImageDict imageDict;
    std::optional<LinkDict> PageLinks;
    // The page's anchors by name; absent until read or until the first anchor is made.
    std::optional<AnchorDict> PageAnchors;
    // The records of PageAnchors that the editor's commands entered or took out, for undo and redo.
    AnchorRecords editedAnchors;
    QList<LinkRef> LinkDetectArr;
    QList<int> LinkStarts;
    QStringList badLinks;

    bool pIsDirty = false;
};

// The style strip and link strip as the editing logic drives them. Every call is a no-op until
// the window gives real strips.
class EditorStrips {
public:
    virtual ~EditorStrips() = default;
    // Link strip.
    virtual void SetLink(const LinkRef* /*link*/) { }
    virtual void EnableLinkButtons(bool /*enabled*/) { }
    // Style strip: enabled as a whole, with the alignment popup enabled on its own.
    virtual void SetStyleEnabled(bool /*enabled*/, bool /*alignEnabled*/) { }
    virtual void SetAlign(int /*index*/) { }
    virtual void SetFontMenu(const QString& /*name*/) { }
    virtual void SetSizeMenu(const QString& /*sizeText*/) { }
    virtual void SetColor(Color /*color*/) { }
    virtual void SetStyleButttons(bool /*bold*/, bool /*italic*/, bool /*underline*/) { }
    virtual void SetUserChange() { }
};

// The window's answers that lie outside the editing logic. Each may be left empty.
struct EditorHooks {
    // Whether the book holds a page of that id; unset, no link target is checked.
    std::function<bool(qint32 pageId)> pageExists;
    // The selected book's folders, where image tags find their files; unset, no file is looked for.
    std::function<BookFolderState()> imageFolders;
    // Offers to move an image or movie file of the page to the Trash.
    std::function<void(const QString& fileName, bool isMovie)> DeleteImage;
    // Opens the settings of an image of the page.
    std::function<void(const ImageRef& image)> EditImage;
    // Removes the translation tag pair at the caret.
    std::function<void()> RemoveTranslationTag;
    // Sets the window's modified mark.
    std::function<void(bool dirty)> dirtyChanged;
    // The Option key's state, read from the keyboard when asked.
    std::function<bool()> optionKeyDown;
};

struct EditorContext {
    EditorTextArea& area;
    EditorState& state;
    UserPrompts& prompts;
    EditorStrips& strips;
    EditorHooks hooks;

    void SetDirty(bool dirty)
    {
        state.pIsDirty = dirty;
        if (hooks.dirtyChanged)
            hooks.dirtyChanged(dirty);
    }
    bool OptionKey() const { return hooks.optionKeyDown && hooks.optionKeyDown(); }
    void Beep() { prompts.Beep(); }
};

// Sets Ignore for its lifetime and puts the value it found back.
class IgnoreScope {
public:
    explicit IgnoreScope(EditorState& state)
        : pState(state)
        , pSaved(state.Ignore)
    {
        state.Ignore = true;
    }
    ~IgnoreScope() { pState.Ignore = pSaved; }
    IgnoreScope(const IgnoreScope&) = delete;
    IgnoreScope& operator=(const IgnoreScope&) = delete;

private:
    EditorState& pState;
    bool pSaved;
};
