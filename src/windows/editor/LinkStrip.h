#pragma once

// The editor's link strip, for now a display only: the link under the caret, its target and
// its options, or a note that there is none.

#include "windows/editor/EditorContext.h"

#include <QFrame>

class QLabel;

class LinkStrip : public QFrame {
    Q_OBJECT
public:
    explicit LinkStrip(QWidget* parent = nullptr);

    // Shows the link; null clears the strip.
    void SetLink(const LinkRef* link);

    QString TargetText() const;
    QString DetailText() const;

private:
    QLabel* pTarget = nullptr;
    QLabel* pDetail = nullptr;
};

// The strips as the editing logic sees them: style calls to the style strip, link calls to the
// link strip.
class StyleStrip;

class EditorStripPair : public EditorStrips {
public:
    EditorStripPair(StyleStrip& style, LinkStrip& link)
        : pStyle(style)
        , pLink(link)
    {
    }

    void SetLink(const LinkRef* link) override { pLink.SetLink(link); }
    void SetStyleEnabled(bool enabled, bool alignEnabled) override;
    void SetAlign(int index) override;
    void SetFontMenu(const QString& name) override;
    void SetSizeMenu(const QString& sizeText) override;
    void SetColor(Color color) override;
    void SetStyleButttons(bool bold, bool italic, bool underline) override;
    void SetUserChange() override;

private:
    StyleStrip& pStyle;
    LinkStrip& pLink;
};
