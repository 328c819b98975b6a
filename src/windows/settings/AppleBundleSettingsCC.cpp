/*
 * Lays out a checkbox and a group of text fields and passes edits to the settings host as a key
 * and a value. The fields are built from a table that also holds their keys; the version field is
 * wired separately because its text is converted first. init copies the book's values in and then
 * sets inited, which the text fields test before they post, so the first load is not reported as
 * an edit. The checkbox does not test it: a toggle switches the group, posts and stores the
 * preference, also when the constructor or init causes it.
 */
#include "windows/settings/AppleBundleSettingsCC.h"

#include "model/BookSettings.h"
#include "platform/PreferenceKeys.h"
#include "platform/Preferences.h"
#include "ui/fields/NumsOnlyEditField.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

AppleBundleSettingsCC::AppleBundleSettingsCC(SettingsPageHost& host, QWidget* parent)
    : QWidget(parent)
    , pHost(host)
    , pAppleBundleCB(new QCheckBox(QStringLiteral("Output as Help bundle"), this))
    , pGrouper(new QWidget(this))
    , pBundleIDFld(new QLineEdit(pGrouper))
    , pBundleNameFld(new QLineEdit(pGrouper))
    , pVersionFld(new NumsOnlyEditField(pGrouper))
    , pKBTagCodeFld(new QLineEdit(pGrouper))
    , pSupportSiteFld(new QLineEdit(pGrouper))
    , pRemoteContentFld(new QLineEdit(pGrouper))
{
    resize(590, 280);
    pAppleBundleCB->setGeometry(19, 16, 200, 20);
    pAppleBundleCB->setToolTip(QStringLiteral("Enables exporting Help book as an Apple Help bundle"));
    pGrouper->setGeometry(0, 48, 590, 206);
    // Matches the checkbox, which starts unchecked. Checking for false later emits no signal, so
    // the group would otherwise stay enabled.
    pGrouper->setEnabled(false);
    struct Row {
        const char* label;
        QLineEdit* field;
        int top;
        int width;
        const char* tip;
        // Null for a field that is connected on its own after the loop.
        const char* key;
    };
    const Row rows[] = {
        { "Bundle identifier:", pBundleIDFld, 5, 390,
            "The CFBundleIdentifier for the Help book (e.g. \"com.mycompany.myGreatApp.help\" \u2014 Required)",
            "bundleidentifier" },
        { "Bundle name:", pBundleNameFld, 39, 390,
            "The CFBundleName for the Help book (e.g. My Great App Help \u2014 Required)", "helpbundlename" },
        { "Help book version:", pVersionFld, 71, 60, "A version number for Help book content (Optional)", nullptr },
        { "KB Tag Code:", pKBTagCodeFld, 103, 390, "KB tag code to identify product (Optional)", "bundlekbtagcode" },
        { "Support site:", pSupportSiteFld, 137, 390, "URL to support site (Optional)", "bundlesupportsiteurl" },
        { "Remote content:", pRemoteContentFld, 168, 390, "URL to remote content (Optional)",
            "bundleremotecontenturl" },
    };
    for (const Row& row : rows) {
        auto* label = new QLabel(QString::fromUtf8(row.label), pGrouper);
        label->setGeometry(19, row.top + 2, 150, 20);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setBuddy(row.field);
        row.field->setGeometry(181, row.top, row.width, 22);
        row.field->setToolTip(QString::fromUtf8(row.tip));
        // The label without its colon: "Bundle name:" is read out as "Bundle name".
        row.field->setAccessibleName(QString::fromUtf8(row.label).chopped(1));
        if (row.key == nullptr)
            continue;
        // The lambda keeps its own copy of the key, since the rows are gone when the constructor
        // returns.
        const QString key = QString::fromLatin1(row.key);
        connect(row.field, &QLineEdit::textChanged, this, [this, key](const QString& text) {
            if (inited)
                Post(key, text);
        });
    }
    pVersionFld->SetAllowDecimal(true);
    pVersionFld->SetAllowColons(false);
    connect(pVersionFld, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Posts what VersionValue makes of the text, not the text itself.
        if (inited)
            Post(QStringLiteral("bundlecontentversion"), SettingsPosts::VersionValue(text));
    });
    connect(pAppleBundleCB, &QCheckBox::toggled, this, [this](bool on) {
        pGrouper->setEnabled(on);
        Post(QStringLiteral("isAppleBundle"), on);
        Preferences::SetBooleanValue(PreferenceKeys::kLocalizationSupport, on);
    });
    // Comes after the connection, so that a stored true runs the handler and enables the group.
    pAppleBundleCB->setChecked(Preferences::BooleanValue(PreferenceKeys::kLocalizationSupport, false));
}

void AppleBundleSettingsCC::Post(const QString& key, const QVariant& value)
{
    pHost.HandleSettingsPost(SettingsPosts::Handler::HTMLContainer, key, value);
}

void AppleBundleSettingsCC::init(BookSettings* newBook)
{
    book = newBook;
    // A null book leaves the controls as they stand; edits are posted afterwards all the same.
    if (book != nullptr) {
        pAppleBundleCB->setChecked(book->isAppleBundle);
        pBundleIDFld->setText(book->bundleidentifier);
        pBundleNameFld->setText(book->bundlebundlename);
        pVersionFld->setText(book->bundleContentVersion);
        pKBTagCodeFld->setText(book->bundleKBTagCode);
        pRemoteContentFld->setText(book->BundleRemoteContentURL);
        pSupportSiteFld->setText(book->bundleSupportSiteURL);
    }
    // Set last: an earlier true would post each setText above back to the host.
    inited = true;
}
