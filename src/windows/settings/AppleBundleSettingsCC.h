#pragma once

// The Apple Bundle page: whether an Apple Help book is built as a bundle, and the bundle's
// identifier, name, version, KB tag code, support site and remote content.

#include "windows/settings/SettingsContainerInterface.h"

#include <QWidget>

class NumsOnlyEditField;
class QCheckBox;
class QLineEdit;

class AppleBundleSettingsCC final : public QWidget, public SettingsContainerInterface {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AppleBundleSettingsCC)
public:
    AppleBundleSettingsCC(SettingsPageHost& host, QWidget* parent = nullptr);

    void init(BookSettings* book) override;

    QCheckBox* AppleBundleCB() const { return pAppleBundleCB; }
    QWidget* grouper() const { return pGrouper; }
    QLineEdit* BundleIDFld() const { return pBundleIDFld; }
    QLineEdit* BundleNameFld() const { return pBundleNameFld; }
    NumsOnlyEditField* HelpBookVersionFld() const { return pVersionFld; }

private:
    void Post(const QString& key, const QVariant& value);

    SettingsPageHost& pHost;
    BookSettings* book = nullptr;
    bool inited = false;
    QCheckBox* pAppleBundleCB;
    QWidget* pGrouper;
    QLineEdit* pBundleIDFld;
    QLineEdit* pBundleNameFld;
    NumsOnlyEditField* pVersionFld;
    QLineEdit* pKBTagCodeFld;
    QLineEdit* pSupportSiteFld;
    QLineEdit* pRemoteContentFld;
};
