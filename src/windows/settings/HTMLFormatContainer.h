#pragma once

// The HTML Format page: frames with the fixed frame, its width and the frame top paddings, and
// the constrained content width. Each value chosen is also kept as the default of later books.

#include "windows/settings/AskingCheckBox.h"
#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

#include <array>

class NumsOnlyEditField;
class QCheckBox;
class QLabel;
class QRadioButton;

class HTMLFormatContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HTMLFormatContainer)
public:
    HTMLFormatContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;
    // Turns frames on or off as the frames box does.
    void SetFrames(bool on);

    // The question a press on the frames box asks while features that frames exclude are on;
    // empty when there is nothing to ask.
    static QString FramesQuestion(const BookSettings* book);

    QCheckBox* FrameCheck() const { return pFrameCheck; }
    QWidget* FramesGrouper() const { return pFramesGrouper; }
    QRadioButton* FrameWidthBtn(int index) const { return pFrameWidthBtn.at(size_t(index)); }
    NumsOnlyEditField* FrameWidthEF() const { return pFrameWidthEF; }
    NumsOnlyEditField* NavTopPaddingFld() const { return pNavTopPaddingFld; }
    NumsOnlyEditField* ContentsTopPaddingFld() const { return pContentsTopPaddingFld; }
    QCheckBox* TableCheck() const { return pTableCheck; }
    NumsOnlyEditField* TableWidthEF() const { return pTableWidthEF; }

private:
    void FrameCheck_Action(bool on);
    void SetFrameWidthControls(bool on);
    void SetTableWidthControls(bool on);
    void Post(const QString& key, const QVariant& value);

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    bool inited = false;
    qint32 FramePanelWidth = 0;
    qint32 NavFrameTopPadding = 0;
    qint32 ContentFramePadding = 0;
    qint32 TableWidth = 0;

    AskingCheckBox* pFrameCheck;
    QWidget* pFramesGrouper;
    std::array<QRadioButton*, 2> pFrameWidthBtn {};
    NumsOnlyEditField* pFrameWidthEF;
    NumsOnlyEditField* pNavTopPaddingFld;
    NumsOnlyEditField* pContentsTopPaddingFld;
    QWidget* pTableGrouper;
    QCheckBox* pTableCheck;
    QLabel* pTableLabel;
    NumsOnlyEditField* pTableWidthEF;
};
