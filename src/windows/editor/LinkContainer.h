#pragma once

// The editor's link strip: where the link under the caret points, the buttons that link the
// selected text or clear a link, and the drop target for pages and anchors dragged in. It never
// changes the page itself: it tells its window, which runs the link commands.

#include "windows/editor/EditorContext.h"

#include <QFrame>
#include <QLineEdit>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;

// The strip's read-only field, which takes link drags from this application.
class LinkDropField final : public QLineEdit {
    Q_OBJECT
public:
    explicit LinkDropField(QWidget* parent = nullptr);

    // The MIME type of link drags.
    static constexpr const char* kLinkMimeType = "application/x-quillory-lnkd";

Q_SIGNALS:
    // A drag of this application was dropped; seeAlso: Alt or Shift was held.
    void Dropped(const QString& payload, bool seeAlso);
    // A click gave the field the focus, which belongs to the page text.
    void FocusTaken();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
};

class LinkContainer final : public QFrame {
    Q_OBJECT
public:
    explicit LinkContainer(QWidget* parent = nullptr);

    // The display text of a page link's target; unset, page links show nothing.
    std::function<QString(const QString& idText)> FullLink;

    // Shows where the link points; null empties the field.
    void SetLink(const LinkRef* link);
    // "Enter ID" and "Link from list" together; "Clear" follows the field.
    void EnableLinkButtons(bool enabled);
    // Empties the field after a refused drop.
    void ClearField();

    QString FieldText() const;
    LinkDropField* ef() const { return pEf; }
    QPushButton* MakeLinkBtn() const { return pMakeLinkBtn; }
    QPushButton* LinkHiliteBtn() const { return pLinkHiliteBtn; }
    QPushButton* ClearBtn() const { return pClearBtn; }

Q_SIGNALS:
    void MakeLinkPressed();
    void LinkFromListPressed();
    void ClearPressed();
    void Dropped(const QString& payload, bool seeAlso);
    void FocusTaken();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ef_TextChange();

    QLabel* pLbl;
    LinkDropField* pEf;
    QPushButton* pMakeLinkBtn;
    QPushButton* pLinkHiliteBtn;
    QPushButton* pClearBtn;
    std::optional<LinkRef> pLink;
};

// The strips as the editing logic sees them: style calls to the style strip, link calls to the
// link strip.
class StyleStrip;

class EditorStripPair : public EditorStrips {
public:
    EditorStripPair(StyleStrip& style, LinkContainer& link)
        : pStyle(style)
        , pLink(link)
    {
    }

    void SetLink(const LinkRef* link) override { pLink.SetLink(link); }
    void EnableLinkButtons(bool enabled) override { pLink.EnableLinkButtons(enabled); }
    void SetStyleEnabled(bool enabled, bool alignEnabled) override;
    void SetAlign(int index) override;
    void SetFontMenu(const QString& name) override;
    void SetSizeMenu(const QString& sizeText) override;
    void SetColor(Color color) override;
    void SetStyleButttons(bool bold, bool italic, bool underline) override;
    void SetUserChange() override;

private:
    StyleStrip& pStyle;
    LinkContainer& pLink;
};
