#pragma once

// The small modal dialog in which the writer names a new preview size and gives its width and
// height. OK is on while no field is blank; whether the name is taken is the caller's to decide.

#include "model/DictionaryItemXMLDoc.h"
#include "ui/dialogs/ModalTypeWindow.h"

#include <memory>

class NumsOnlyEditField;
class OKCancelCC;
class QLabel;
class SelectAllEditField;
class UserPrompts;

class CustomPreviewSizeWin final : public ModalTypeWindow {
    Q_OBJECT
public:
    explicit CustomPreviewSizeWin(UserPrompts& prompts, QWidget* parent = nullptr);

    // Shows the dialog modally with the size filled in; the new size after OK, null after Cancel
    // or the close box.
    std::shared_ptr<DefaultHTMLPreviewStyle> init(int width, int height);

    SelectAllEditField* nameFld() const { return pNameFld; }
    NumsOnlyEditField* widthFld() const { return pWidthFld; }
    NumsOnlyEditField* heightFld() const { return pHeightFld; }
    OKCancelCC* btns() const { return pBtns; }

    // The size the fields give, as OK hands it back.
    std::shared_ptr<DefaultHTMLPreviewStyle> FieldsSize() const;

private:
    void EnableOKBtn();

    UserPrompts& pPrompts;
    SelectAllEditField* pNameFld;
    NumsOnlyEditField* pWidthFld;
    NumsOnlyEditField* pHeightFld;
    OKCancelCC* pBtns;
    std::shared_ptr<DefaultHTMLPreviewStyle> Result;
};
