#pragma once

// The Text page: the body font and size, the caption font, size, style and colour, the output
// encoding, and the localisation options (export for localisation, the base language in its
// slot, the placeholders that automatic translation tagging skips). The caption font, size and
// colour chosen also become the defaults of later books.

#include "windows/settings/SettingsContainerInterface.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ColorRect;
class FontComboBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class SizePopupMenu;
class StyleBtnsCC;
class StyleDef;
class TextEncodingPopupMenu;

class FontSettingsBookContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FontSettingsBookContainer)
public:
    FontSettingsBookContainer(SettingsPageHost& host, QWidget* parent = nullptr);
    ~FontSettingsBookContainer() override;

    void init(BookSettings* book) override;

    // The base language chooser goes here; the page posts what it reports through
    // BaseLangChange.
    QWidget* BaseLangCC() const { return pBaseLangCC; }
    void BaseLangChange(const QString& language);
    // Shows the book's base language in the chooser; init calls it before it sets the export
    // box. Unset: the slot stays empty.
    std::function<void(const BookSettings& book)> InitBaseLang;
    // The placeholder exclusion chooser: the excluded names in, the chosen names out. Without
    // one the button does nothing.
    std::function<QStringList(const QStringList& names)> ChooseExclusions;

    FontComboBox* FontSelector() const { return pFontSelector; }
    SizePopupMenu* SizeMenu() const { return pSizeMenu; }
    FontComboBox* CaptionFontSelector() const { return pCaptionFontSelector; }
    SizePopupMenu* CaptionSizePop() const { return pCaptionSizePop; }
    StyleBtnsCC* CaptionStyles() const { return pCaptionStyles; }
    ColorRect* CaptionColorRect() const { return pCaptionColorRect; }
    TextEncodingPopupMenu* TextEncodingPop() const { return pTextEncodingPop; }
    QCheckBox* ExportForLocalizationCB() const { return pExportCB; }
    QPushButton* AutoExclusionBtn() const { return pAutoExclusionBtn; }
    QLabel* BodyTextSample() const { return pBodySample; }
    QLabel* CaptionTextSample() const { return pCaptionSample; }

    // The colour swatch's press: the palette's colour picker; the colour it leaves is refused
    // when it is the link colour.
    void CaptionColorRect_MouseDown();
    void AutoExclusionBtn_Action();

private:
    void Post(const QString& key, const QVariant& value);
    // Gives a book without a body font, a body size or a caption size the ones the page shows.
    void StoreShownValues();
    // The families a sample is drawn in for a font name or a font list, in the list's order.
    static QStringList SampleFamilies(const QString& fontList);
    void PreviewBaseText();
    void PreviewCaption();

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    QString BaseFont;
    qint32 BaseSize = 0;
    QString CaptionFont;
    qint32 CaptionSize = 0;
    bool inited = false;
    // init is filling the controls: their reports are not edits.
    bool pFilling = false;
    std::shared_ptr<StyleDef> pCaptionStyle;

    FontComboBox* pFontSelector;
    SizePopupMenu* pSizeMenu;
    QLabel* pBodySample;
    FontComboBox* pCaptionFontSelector;
    SizePopupMenu* pCaptionSizePop;
    StyleBtnsCC* pCaptionStyles;
    ColorRect* pCaptionColorRect;
    QLabel* pCaptionSample;
    TextEncodingPopupMenu* pTextEncodingPop;
    QGroupBox* pLocalizationGB;
    QCheckBox* pExportCB;
    QWidget* pBaseLangCC;
    QPushButton* pAutoExclusionBtn;
};
