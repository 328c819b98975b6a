#pragma once

// The Navigation Links page: next and previous page and chapter links with their texts, the
// link one level up (fixed text, or the chapter's name with an optional prefix), the print-page
// link of web books, and the text size of all of them.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class SizePopupMenu;

class PageNavigationContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PageNavigationContainer)
public:
    PageNavigationContainer(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;
    // The print-page controls are for web books only.
    void ShowPrintLinkControls();

    QCheckBox* NextPrevLinksCB() const { return pNextPrevLinksCB; }
    QLineEdit* NextPageTextEF() const { return pNextPageTextEF; }
    QCheckBox* UpLevelLinksCB() const { return pUpLevelLinksCB; }
    QLineEdit* UpLevelTextEF() const { return pUpLevelTextEF; }
    QCheckBox* UseChapterNameCB() const { return pUseChapterNameCB; }
    QCheckBox* UsePrefixCB() const { return pUsePrefixCB; }
    QLineEdit* ChapterNamePrefixEF() const { return pChapterNamePrefixEF; }
    QCheckBox* PrintPageLinksCB() const { return pPrintPageLinksCB; }
    QLineEdit* PrintPageTextEF() const { return pPrintPageTextEF; }
    SizePopupMenu* LinkSizePM() const { return pLinkSizePM; }

private:
    void SetUpLevelControls(bool on);
    void EnableTexts();
    void Post(const QString& key, const QVariant& value);

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    bool inited = false;
    QCheckBox* pNextPrevLinksCB;
    QLineEdit* pNextPageTextEF;
    QLineEdit* pPrevPageTextEF;
    QLineEdit* pNextChapTextEF;
    QLineEdit* pPrevChapTextEF;
    QCheckBox* pUpLevelLinksCB;
    QLabel* pUpLevelLabel;
    QLineEdit* pUpLevelTextEF;
    QCheckBox* pUseChapterNameCB;
    QCheckBox* pUsePrefixCB;
    QLineEdit* pChapterNamePrefixEF;
    QCheckBox* pPrintPageLinksCB;
    QLabel* pPrintLinkTextLbl;
    QLineEdit* pPrintPageTextEF;
    SizePopupMenu* pLinkSizePM;
};
