#pragma once

// A field for web addresses: the first key typed into the empty field, h, m or f in either case,
// puts in "http://", "mailto:" or "ftp://" in its place.

#include "ui/fields/SelectAllEditField.h"

class URLEditField : public SelectAllEditField {
    Q_OBJECT
public:
    explicit URLEditField(QWidget* parent = nullptr);

protected:
    bool KeyDown(const QString& key) override;
};
