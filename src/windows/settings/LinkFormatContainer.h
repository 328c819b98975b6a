/*
 * Declares a page that keeps one editable style for each link state and an index saying which of
 * them the strip and the swatch change. Call init before use, as the styles are null until then.
 */
#pragma once

// The HTML Links page: the default look, Apple-style links, or a custom font, style and colour
// for each of the link, visited and hover states.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

#include <array>
#include <memory>

class ColorRect;
class LinkStyleContainer;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class StyleDef;

class LinkFormatContainer final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LinkFormatContainer)
public:
    LinkFormatContainer(SettingsPageHost& host, QWidget* parent = nullptr);
    ~LinkFormatContainer() override;

    void init(BookSettings* book) override;
    // Shows the link state's stored font in the strip's font menu.
    void InitLinkFont();

    QCheckBox* DefaultLinkStyleCB() const { return pDefaultCB; }
    QCheckBox* AppleStyleLinksCB() const { return pAppleCB; }
    LinkStyleContainer* LinkStyleCC() const { return pStrip; }
    ColorRect* LinkColorRect() const { return pColorRect; }
    QRadioButton* StateRB(int index) const { return pStates.at(size_t(index)); }

    void LinkColorRect_MouseDown();

private:
    static void FillDefaultLooks(BookSettings& target);
    std::shared_ptr<StyleDef>& StateStyle(int index);
    void HandleStateChange(int newState);
    void HandleStyleDefChange();
    void BoxChanged(QCheckBox* box, QCheckBox* other, const QString& key);
    void SetStyleControlsToDefault();
    void LoadStrip(const std::shared_ptr<StyleDef>& style);
    void EnableCustom(bool enabled);
    void SetHelpTags();
    void Post(const QString& key, const QVariant& value);

    // Held by reference, so the host must outlive the page.
    SettingsPageHost& pHost;
    // Not owned; null is allowed and makes init show standard looks.
    BookSettings* book = nullptr;
    std::shared_ptr<StyleDef> linkStyle;
    std::shared_ptr<StyleDef> VisitedDef;
    std::shared_ptr<StyleDef> HoverDef;
    // Index into kStates and pStates, 0 to 2. It must be set before LoadStrip runs.
    int state = 0;
    // False while init loads, which keeps control signals from being posted.
    bool inited = false;

    QCheckBox* pDefaultCB;
    QCheckBox* pAppleCB;
    // Must stay declared before pStyleBtnHelpCanvas, which is constructed with it as parent.
    LinkStyleContainer* pStrip;
    QWidget* pStyleBtnHelpCanvas;
    ColorRect* pColorRect;
    QGroupBox* pGrouper;
    std::array<QRadioButton*, 3> pStates {};
};
