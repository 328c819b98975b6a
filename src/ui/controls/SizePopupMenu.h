#pragma once

// A popup of point sizes, the default list or one the host passes. init matches a size by the
// number each row starts with; SetSize by the row's text.

#include <QComboBox>
#include <QStringList>

class SizePopupMenu : public QComboBox {
    Q_OBJECT
public:
    explicit SizePopupMenu(QWidget* parent = nullptr);

    static inline const QString kDefaultList = QStringLiteral("7,8,9,10,11,12,13,14,16,18,24,36,48,72");
    // The size that stands in for 0.
    static constexpr qint32 kDefaultSize = 13;

    struct Fill {
        QStringList rows;
        int selected = 0;
        qint32 defaultSize = 0;
    };
    // One row per comma-separated field, as written; the last field whose number equals the size
    // is selected, else row 0.
    static Fill Rows(qint32 size, const QString& list);
    // The first row whose text is the size written as a whole number; -1 when none is.
    static int FindSizeRow(const QStringList& rows, qint32 size);

    void init(qint32 size, const QString& list);
    void SetSize(qint32 size);
    // A stored size that no row lists gets a row of its own among the others, selected, so that
    // a style keeps its size unless the writer picks another.
    void ShowStoredSize(qint32 size);

    bool ignore = false;
    qint32 pDefaultSize = 0;
};
