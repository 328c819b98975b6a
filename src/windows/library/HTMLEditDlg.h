#pragma once

// The modal editor of an HTML snippet: its name and its HTML text, both free text. OK builds a
// new entry (the one given is never changed) and stamps the libraries as changed; storing it is
// the caller's.

#include "ui/dialogs/ModalTypeWindow.h"
#include "windows/library/EditorInterface.h"
#include "windows/library/LibraryEditorHosts.h"

#include <QString>

#include <memory>

class GlossaryEntry;
class OKCancelCC;
class QLabel;
class QPlainTextEdit;
class ShowHelpBtn;
class UndoableEditfield;

class HTMLEditDlg final : public ModalTypeWindow, public EditorInterface {
    Q_OBJECT
public:
    explicit HTMLEditDlg(LibraryEditorHosts hosts, QWidget* parent = nullptr);

    std::shared_ptr<DictionaryItemInterface> init(const std::shared_ptr<DictionaryItemInterface>& item) override;
    // The kind is not used: the dialog edits snippets only.
    std::shared_ptr<DictionaryItemInterface> init(
        const std::shared_ptr<DictionaryItemInterface>& item, const QString& kind);
    // Fills the dialog without showing it.
    void Prepare(const std::shared_ptr<DictionaryItemInterface>& item);

    void btns_HandleOKPress();

    QLabel* st(int index) const { return pLabels[index]; }
    UndoableEditfield* NameField() const { return pName; }
    QPlainTextEdit* TextField() const { return pText; }
    OKCancelCC* btns() const { return pBtns; }
    ShowHelpBtn* HelpBtn() const { return pHelpBtn; }
    std::shared_ptr<GlossaryEntry> Result() const { return result; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The key filter of both fields; true drops the key.
    bool ef_KeyDown(const QString& key);
    void ef_TextChange();
    // The fields follow the window's size; the buttons stay at the bottom.
    void PlaceControls();

    LibraryEditorHosts pHosts;
    bool isEditing = false;
    QString pOriginalName;
    std::shared_ptr<GlossaryEntry> result;

    QLabel* pLabels[2] = { nullptr, nullptr };
    UndoableEditfield* pName = nullptr;
    QPlainTextEdit* pText = nullptr;
    OKCancelCC* pBtns = nullptr;
    ShowHelpBtn* pHelpBtn = nullptr;
};
