#pragma once

// The "Keywords" palette: the keywords, description and indexing option of the page in the
// editor it is bound to. It follows the editors (they bind it when they are activated or
// retitled); every edit goes straight into the bound editor's meta data, and "Auto" fills the
// keywords from the page's words. At most one is open; the application keeps it.

#include "ui/PageMetaDataHost.h"
#include "ui/WinCheckWin.h"
#include "ui/fields/PlaceholderAwareGlossaryTextArea.h"

class QButtonGroup;
class QInputMethodEvent;
class MenusHost;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class ShowHelpBtn;
class UserPrompts;

class MetaDataWin final : public WinCheckWin, public PageMetaDataPalette {
    Q_OBJECT
public:
    // helpID: the help page of "Adding keywords for indexing"; the beeps go to prompts; glossary
    // keys typed into the description expand.
    explicit MetaDataWin(UserPrompts& prompts, const QString& helpID = {}, GlossaryExpansion::Lookup glossary = {},
        MenusHost* help = nullptr, QWidget* parent = nullptr);

    void init(PageMetaDataHost* editor) override;
    // Only the closing of the bound editor concerns the palette: its fields go into that editor
    // and the palette is emptied and unbound until the next init. Another editor's closing
    // leaves the palette and the bound editor alone.
    void HandleTextWinClosing(PageMetaDataHost* editor) override;

    // The bound editor; null while the palette is unbound.
    PageMetaDataHost* BoundEditor() const { return win; }

    QPlainTextEdit* KeyWdFld = nullptr;
    PlaceholderAwareGlossaryTextArea* DescFld = nullptr;
    QPushButton* AutoFillBtn = nullptr;
    ShowHelpBtn* HelpBtn = nullptr;
    // "N/A", "Keywords", "None": the index is the indexing option.
    QRadioButton* IndexBtn[3] = {};

Q_SIGNALS:
    // The palette has closed; the application forgets it.
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls(const QString& helpID, GlossaryExpansion::Lookup glossary, MenusHost* help);
    void ConnectControls();

    void SetKeyWords();
    void SetDescription();
    void MakeDirty(bool flag);
    void IndexBtn_Action(int index);
    void AutoFillKeyWords();
    // A key typed into one of the fields: true refuses it.
    bool FieldKeyDown(QPlainTextEdit* field, const QKeyEvent& key);
    // Text committed by an input method or a dead key, taken as typed: true when the palette
    // dealt with the event itself.
    bool FieldInputMethod(QPlainTextEdit* field, const QInputMethodEvent& event);
    // Checks the button of the option; none for an option outside 0 to 2.
    void SelectIndexing(qint32 indexing);

    UserPrompts& pPrompts;
    QButtonGroup* pIndexGroup = nullptr;
    bool Ignore = false;
    PageMetaDataHost* win = nullptr;
};
