#pragma once

// What the project window's translation commands ask of the application: the folder of language
// files to apply (the "Apply Translation" dialog). The application implements it.

#include <QString>

#include <memory>

class BookSettings;

class TranslationHost {
public:
    virtual ~TranslationHost() = default;

    // The folder the writer chose for the book; empty when the dialog was cancelled (or, with a
    // beep, when there is no book).
    virtual QString ChooseTranslationsFolder(const std::shared_ptr<BookSettings>& book) = 0;
};
