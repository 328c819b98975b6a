#pragma once

// The modal editor of a glossary entry or a placeholder: the key and the text, and an optional
// style set in the style pane once "Define Style" is checked. OK builds a new entry and never
// changes the one it was given. An accepted glossary entry is stored through the glossary host
// (which also writes the book's glossary set); an accepted placeholder is only stamped as a
// library change and left to the caller to store.

#include "ui/dialogs/ModalTypeWindow.h"
#include "windows/library/EditorInterface.h"
#include "windows/library/LibraryEditorHosts.h"
#include "windows/library/LibraryEntryRules.h"

#include <QString>

#include <memory>

class GlossaryEntry;
class OKCancelCC;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class ShowHelpBtn;
class StyleDef;
class StyleEditorCC;
class UndoableEditfield;

class GlossaryEditDlg final : public ModalTypeWindow, public EditorInterface {
    Q_OBJECT
public:
    static constexpr int kShortHeight = 258;
    static constexpr int kTallHeight = 351;

    explicit GlossaryEditDlg(LibraryEditorHosts hosts, QWidget* parent = nullptr);

    // A glossary entry: init(item, "Glossary").
    std::shared_ptr<DictionaryItemInterface> init(const std::shared_ptr<DictionaryItemInterface>& item) override;
    // type "Glossary" or "Placeholder" (ignoring case; anything else is the glossary).
    std::shared_ptr<DictionaryItemInterface> init(
        const std::shared_ptr<DictionaryItemInterface>& item, const QString& type);
    // Fills the dialog for the type and the item without showing it.
    void Prepare(const std::shared_ptr<DictionaryItemInterface>& item, const QString& type);

    // Shows the style pane on the style being edited (tall), or hides it and drops the style
    // (short).
    void ShowStyles(bool show);

    void btns_HandleOKPress();

    QLabel* st(int index) const { return pLabels[index]; }
    UndoableEditfield* KeyField() const { return pKey; }
    QPlainTextEdit* TextField() const { return pText; }
    QCheckBox* FormatCheck() const { return pFormatCheck; }
    StyleEditorCC* styles() const { return pStyles; }
    QCheckBox* BaseFontChk() const { return pBaseFontChk; }
    QCheckBox* DefaultSizeCheck() const { return pDefaultSizeCheck; }
    OKCancelCC* btns() const { return pBtns; }
    ShowHelpBtn* HelpBtn() const { return pHelpBtn; }
    // The style being edited; null while the pane is hidden.
    std::shared_ptr<StyleDef> Style() const { return style; }
    std::shared_ptr<GlossaryEntry> Result() const { return result; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    LibraryEntryRules::Kind Kind() const;
    // The key filter of both fields; true drops the key.
    bool ef_KeyDown(const QString& key, bool keyField);
    void ef_TextChange();
    void FormatCheck_Action(bool checked);
    void DefaultSizeCheck_Action();
    void BaseFontChk_Action();
    void styles_CameraClicked(const std::shared_ptr<StyleDef>& taken);
    // The bottom-locked controls follow the window's height.
    void PlaceBottomControls();

    LibraryEditorHosts pHosts;
    bool isEditing = false;
    std::shared_ptr<DictionaryItemInterface> OrigItem;
    std::shared_ptr<GlossaryEntry> result;
    std::shared_ptr<StyleDef> style;
    QString type;

    QLabel* pLabels[2] = { nullptr, nullptr };
    UndoableEditfield* pKey = nullptr;
    QPlainTextEdit* pText = nullptr;
    QCheckBox* pFormatCheck = nullptr;
    StyleEditorCC* pStyles = nullptr;
    QCheckBox* pBaseFontChk = nullptr;
    QCheckBox* pDefaultSizeCheck = nullptr;
    OKCancelCC* pBtns = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
};
