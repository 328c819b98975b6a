#pragma once

// The output encodings of a book's pages: each row's caption and the tag that the book stores
// and HTML Tidy takes.

#include <QComboBox>

class TextEncodingPopupMenu final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextEncodingPopupMenu)
public:
    explicit TextEncodingPopupMenu(QWidget* parent = nullptr);

    static const QStringList kCaptions;
    static const QStringList kTags;

    // Fills the rows and selects the tag's row (ignoring case); UTF-8 for an empty or unknown tag.
    void init(const QString& tag);
    QString SelectedTag() const;
};
