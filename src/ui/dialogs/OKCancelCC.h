#pragma once

// The OK and Cancel buttons along the bottom of the kit's dialogs. The strip decides nothing: it
// tells its host which button was pressed. OK starts disabled, Cancel first and OK last, both
// keeping their distance from the right edge.

#include <QWidget>

class QListWidget;
class QPushButton;

class OKCancelCC final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OKCancelCC)
public:
    explicit OKCancelCC(QWidget* parent = nullptr);

    QPushButton* OKBtn() const { return pOKBtn; }
    QPushButton* CancelBtn() const { return pCancelBtn; }
    void EnableOKBtn(bool enabled);
    // The strip of a Yes/No question: Yes in place of OK, enabled, and `noCaption` on Cancel.
    void MakeYesNo(const QString& noCaption);
    // Return presses Cancel rather than OK while no button has the focus.
    void MakeCancelDefault();
    // For a list to choose one from: OK is enabled while an item is selected, and a double click
    // on an item presses it.
    void FollowChoiceList(QListWidget* list);

Q_SIGNALS:
    void HandleOKPress();
    void HandleCancelPress();

private:
    QPushButton* pOKBtn;
    QPushButton* pCancelBtn;
};
