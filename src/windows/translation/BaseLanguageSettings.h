#pragma once

// The chooser of a book's base language on the Text page of the book settings window: the
// language list with a field for any other name for the HTML targets, the locale names for an
// HTML Help book. It keeps nothing itself: init shows the book's language, and every choice goes
// to the host through BaseLangChange.

#include <QWidget>

#include <functional>

class BookSettings;
class LanguagePop;
class QLabel;
class SelectAllEditField;

class BaseLanguageSettings final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseLanguageSettings)
public:
    explicit BaseLanguageSettings(QWidget* parent = nullptr);

    // The book being edited, as the host answers it; unset or null: none.
    std::function<BookSettings*()> Book;

    // Shows the base language that belongs to the book's target.
    void init(const BookSettings& book);

    SelectAllEditField* OtherLangFld() const { return pOtherLangFld; }
    LanguagePop* BaseLanguagePop() const { return pPop; }

Q_SIGNALS:
    void BaseLangChange(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BaseLanguagePop_Change();

    SelectAllEditField* pOtherLangFld = nullptr;
    LanguagePop* pPop = nullptr;
    QLabel* pLabel1 = nullptr;
};
