#pragma once

// The question for one line of text: a prompt beside the application icon, one field and the
// OK/Cancel strip. OK stays off while the field in use is empty or its whole text breaks a rule
// (AskerRules). Returns the text on OK, "" on Cancel. A fresh dialog for every question; the
// caller makes the field settings before it calls an entry point.

#include "model/LibraryStore.h"
#include "ui/dialogs/AskerRules.h"
#include "ui/dialogs/ModalTypeWindow.h"

class OKCancelCC;
class PlaceholderAwareGlossaryEditField;
class QLabel;
class SelectAllEditField;
class UndoableEditfield;

class Asker final : public ModalTypeWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Asker)
public:
    explicit Asker(QWidget* parent = nullptr);

    // The plain field shown, with the URL test when urlTest is true.
    QString init(const QString& defaultText, const QString& prompt, bool urlTest);
    // The plain field, limited to digits and the locale's decimal separator.
    QString NumberInit(const QString& defaultText, const QString& prompt);
    // The glossary field in place of the plain one.
    QString GlossaryInit(const QString& defaultText, const QString& prompt, const LibraryStore::EntryDict& glossary,
        const LibraryStore::EntryDict* placeholders = nullptr);

    // Field settings, made before an entry point; each applies to this one question.
    void SetDontAllow(const QString& characters);
    // The most characters; 0 for no limit.
    void SetLimitText(qint32 maxLength);
    // The only characters the plain field takes; "" for any.
    void SetFilter(const QString& characters);
    // The answer names a file, so it must be one path component.
    void SetMeantAsFileName(bool asFileName);

    QLabel* ST() const { return pST; }
    SelectAllEditField* ef() const { return pEf; }
    PlaceholderAwareGlossaryEditField* glossFld() const { return pGlossFld; }
    OKCancelCC* btns() const { return pBtns; }
    QString result() const { return pResult; }

private:
    QString Run(const QString& defaultText, const QString& prompt, UndoableEditfield* field);
    void EnableOKBtn();
    UndoableEditfield* TextFld() const;

    QLabel* pST;
    SelectAllEditField* pEf;
    PlaceholderAwareGlossaryEditField* pGlossFld;
    OKCancelCC* pBtns;
    UndoableEditfield* textFld = nullptr;
    AskerRules pRules;
    QString pResult;
};
