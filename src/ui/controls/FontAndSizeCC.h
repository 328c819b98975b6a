#pragma once

// A font popup and a size popup side by side that report the writer's choices as the chosen
// rows' texts. Of their own filling in init only the size row selected is reported, once; the
// font is reported once more when the window closes, while the font popup is enabled.

#include <QWidget>

class DocumentFontsHost;
class FontPopupMenu;
class SizePopupMenu;

class FontAndSizeCC : public QWidget {
    Q_OBJECT
public:
    // The document fonts come first in the font popup; null lists installed fonts only.
    explicit FontAndSizeCC(DocumentFontsHost* fonts, QWidget* parent = nullptr);

    void init(const QString& fontName, qint32 size);
    void SetFont(const QString& fontName);
    void SetSize(qint32 size);

    FontPopupMenu* FontMenu() const { return pFont; }
    SizePopupMenu* SizeMenu() const { return pSize; }

    bool inited = false;

Q_SIGNALS:
    void FontChange(const QString& fontName);
    void SizeChange(const QString& sizeText);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Watches the window that holds the control for its close.
    void WatchWindow();

    DocumentFontsHost* pFonts;
    FontPopupMenu* pFont = nullptr;
    SizePopupMenu* pSize = nullptr;
    QWidget* pWatchedWindow = nullptr;
};
