#pragma once

// The CHM Search Options page: what the viewer's navigation pane offers (contents, index,
// full-text search), each also the default of later books, and the chapter sub-index of a CHM
// build with its text size.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class SizePopupMenu;

class CHMContentContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CHMContentContainer)
public:
    CHMContentContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;

    QCheckBox* ContentsChk() const { return pContentsChk; }
    QCheckBox* FullTextChk() const { return pFullTextChk; }
    QCheckBox* IndexChk() const { return pIndexChk; }
    QCheckBox* ChapterIndexCheck() const { return pChapterIndexCheck; }
    SizePopupMenu* HTMLSubIndexSizePop() const { return pSizePop; }

private:
    void SetChapterIndexControls(bool enable);

    SettingsPageHost& pHost;
    bool inited = false;
    QCheckBox* pContentsChk;
    QCheckBox* pFullTextChk;
    QCheckBox* pIndexChk;
    QCheckBox* pChapterIndexCheck;
    QLabel* pSizeLabel;
    SizePopupMenu* pSizePop;
};
