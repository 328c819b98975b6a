#pragma once

// The modal "Style Editor" of a quick style: a name, the style pane and two check boxes that make
// the style follow the page's base font and size. It works on a copy, hands a new style back on
// OK and stores nothing itself; Cancel leaves the library's style as it was.

#include "ui/dialogs/ModalTypeWindow.h"
#include "windows/library/StyleEditorCC.h"

#include <memory>

class LibrariesHost;
class OKCancelCC;
class QCheckBox;
class QLineEdit;

class StylesEditorDlg final : public ModalTypeWindow {
    Q_OBJECT
public:
    StylesEditorDlg(StyleEditorHosts hosts, LibrariesHost& libraries, QWidget* parent = nullptr);

    // Edits the style, or defines a new one for null; returns the new style after OK, null
    // after Cancel.
    std::shared_ptr<StyleDef> init(const std::shared_ptr<StyleDef>& item);
    // Fills the dialog without showing it.
    void Prepare(const std::shared_ptr<StyleDef>& item);

    QLineEdit* NameField() const { return ef; }
    StyleEditorCC* Pane() const { return cc; }
    QCheckBox* UseBaseFontChk() const { return pUseBaseFont; }
    QCheckBox* UseBaseSizeCheck() const { return pUseBaseSize; }
    OKCancelCC* Buttons() const { return btns; }
    std::shared_ptr<StyleDef> Result() const { return pResult; }

    void btns_HandleOKPress();

private:
    StyleEditorHosts pHosts;
    LibrariesHost& pLibraries;
    bool isEditing = false;
    std::shared_ptr<StyleDef> pResult;
    QLineEdit* ef = nullptr;
    StyleEditorCC* cc = nullptr;
    QCheckBox* pUseBaseFont = nullptr;
    QCheckBox* pUseBaseSize = nullptr;
    OKCancelCC* btns = nullptr;
};
