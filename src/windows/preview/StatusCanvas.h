#pragma once

// The preview window's status strip: a rule along its top edge and one line of text, cut off at
// the right edge, that says where the link or the Back button under the mouse leads.

#include <QWidget>

class StatusCanvas final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 23;

    explicit StatusCanvas(QWidget* parent = nullptr);

    QString Text() const { return pText; }
    void SetText(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString pText;
};
