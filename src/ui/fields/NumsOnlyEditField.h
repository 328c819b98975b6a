#pragma once

// A field for numbers: typed keys are digits and the minus sign, plus the locale's decimal
// separator and time separator when allowed. Only typed keys meet the filter: pasted and
// dropped text passes.

#include "ui/fields/SelectAllEditField.h"

class NumsOnlyEditField : public SelectAllEditField {
    Q_OBJECT
public:
    explicit NumsOnlyEditField(QWidget* parent = nullptr);

    // Each setter rebuilds the filter.
    bool AllowDecimal() const { return pAllowDecimal; }
    void SetAllowDecimal(bool allow);
    bool AllowColons() const { return pAllowColons; }
    void SetAllowColons(bool allow);

    // Rebuilds the typed-key filter from the two settings.
    void SetFilter();
    using SelectAllEditField::SetFilter;
    QString Filter() const { return filter; }

protected:
    // The holder sees every key first; then control keys, Command keys and the filter's
    // characters go on, and any other key is refused with the alert.
    bool KeyDown(const QString& key) override;

private:
    bool pAllowDecimal = true;
    bool pAllowColons = false;
    QString filter;
};
