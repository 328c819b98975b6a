#pragma once

// The popup of base languages: the fixed language list of the HTML targets (its last row
// "Other" stands for any typed name), or the names of the Microsoft locale table for an HTML Help
// book. Each fill selects the given language once, so that its holder hears of it once.

#include "export/MSLocaleTable.h"

#include <QComboBox>
#include <QStringList>

class LanguagePop final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LanguagePop)
public:
    explicit LanguagePop(QWidget* parent = nullptr);

    // The language last given to Init or InitMSLocales; choosing another row leaves it.
    QString BaseLanguage;

    // The fixed list, 20 entries; "-" is a separator row.
    static QStringList Languages();
    // The language list with the language selected (the last equal entry, ignoring case), else
    // "Other".
    void Init(const QString& language);
    // The locale names with the language selected, else no row.
    void InitMSLocales(const QString& language);
    // Whether the popup shows the language list (rather than the locale names).
    bool ShowsLanguageList() const { return pLanguageList; }

    // The locale table of the bundle resource, read on first use; tests may set another.
    static const MSLocaleTable& LocaleTable();
    static void SetLocaleTable(const MSLocaleTable& table);
    // The code, a blank and the full name of the first locale whose name begins with language.
    static QString FirstLocaleMatch(const QString& language);

private:
    // Fills without a change signal, then selects index once.
    void Fill(const QStringList& rows, int index);

    bool pLanguageList = false;
};
