#pragma once

// Spelling against a Hunspell dictionary (an .aff and .dic pair). Loading one takes a good part
// of a second, so the application keeps one checker per dictionary, made on first use. Checkers
// are used on the GUI thread only.

#include "ui/SpellWords.h"

#include <QString>
#include <QStringEncoder>
#include <QStringList>

#include <memory>

class Hunspell;

class SpellChecker final {
    Q_DISABLE_COPY_MOVE(SpellChecker)
public:
    // The dictionary at base + ".aff" and base + ".dic".
    explicit SpellChecker(const QString& base);
    ~SpellChecker();

    // False when the files are missing or their encoding is unknown: such a checker finds every
    // word right.
    bool IsOpen() const { return pHunspell != nullptr; }
    bool IsCorrect(const QString& word) const;
    // The misspelt words of one paragraph; see SpellWords::CheckableWords for which words count.
    QList<SpellWords::Range> MisspeltRanges(const QString& text, bool* inRawHTML = nullptr) const;

    // Where dictionaries are installed, most personal first.
    static QStringList DictionaryFolders();
    // The base path of the dictionary for a locale name ("en_GB"): that locale, else another of
    // its language, else en_US; empty when none is installed.
    static QString FindDictionary(const QString& locale, const QStringList& folders);
    // The application's one checker for the dictionary at base; null when it does not open.
    static std::shared_ptr<const SpellChecker> Shared(const QString& base);
    // The checker for the desktop's language; null when no dictionary is installed.
    static std::shared_ptr<const SpellChecker> ForDesktop();

private:
    std::unique_ptr<Hunspell> pHunspell;
    bool pUtf8 = true;
    mutable QStringEncoder pEncoder;
};
