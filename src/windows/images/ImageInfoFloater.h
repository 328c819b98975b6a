#pragma once

// The one "Image Properties" floater: the stored file name, size, alt text, title and caption
// of an image placed in a page, read-only. The page editors fill it; the writer closes it.

#include "model/ImageRef.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class ImageInfoFloater final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ImageInfoFloater)
public:
    static constexpr int kWidth = 445;
    static constexpr int kMinHeight = 152;
    static constexpr int kMaxHeight = 277;

    // The open floater, made (hidden, empty) when there is none.
    static ImageInfoFloater* Instance(QWidget* parent = nullptr);
    // The open floater, or null; never makes one.
    static ImageInfoFloater* Current();

    // "W: 640  H: 480" when both sides are above 0; otherwise empty.
    static QString SizeText(const ImageRef& image);

    // With a record: fills, sizes, places (a coordinate of 0 or less stays) and shows the
    // floater. Without one: empties the fields and changes nothing else.
    void init(const ImageRef* image, int left, int top);

    QLineEdit* nameFld() const { return pNameFld; }
    QLineEdit* sizeFld() const { return pSizeFld; }
    QLineEdit* altFld() const { return pAltFld; }
    QLineEdit* titleFld() const { return pTitleFld; }
    QPlainTextEdit* CaptionFld() const { return pCaptionFld; }
    QLabel* captionLbl() const { return pCaptionLbl; }

private:
    explicit ImageInfoFloater(QWidget* parent);

    QLineEdit* pNameFld = nullptr;
    QLineEdit* pSizeFld = nullptr;
    QLineEdit* pAltFld = nullptr;
    QLineEdit* pTitleFld = nullptr;
    QLabel* pCaptionLbl = nullptr;
    QPlainTextEdit* pCaptionFld = nullptr;
};
