// The placeholder exclusion dialog: its rows, and its three ways out.

#include "windows/translation/PlaceholderTranslationExclusionWin.h"
#include "TestText.h"
#include "ui/dialogs/OKCancelCC.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QStringList kLibrary { S("Zeta"), S("ZOV-Print-Page-Link"), S("alpha"), S(""), S("Apple-style Home"), S("Beta") };

QStringList RunDialog(const QStringList& current, const std::function<void(PlaceholderTranslationExclusionWin&)>& act)
{
    PlaceholderTranslationExclusionWin dialog;
    QTimer::singleShot(0, &dialog, [&dialog, act] {
        act(dialog);
        // A failed step must not leave the test waiting on the dialog.
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog is still open";
            dialog.done(QDialog::Rejected);
        }
    });
    return dialog.init(current, kLibrary);
}

TEST(PlaceholderTranslationExclusionWinTest, RowsAndThreeExits)
{
    const QStringList current { S("zeta"), S("Gone") };
    // OK: the checked names in row order, spelled as the library spells them.
    const QStringList ok = RunDialog(current, [](PlaceholderTranslationExclusionWin& dialog) {
        QListWidget* list = dialog.lb();
        ASSERT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(0)->text(), S("alpha"));
        EXPECT_EQ(list->item(2)->checkState(), Qt::Checked);
        EXPECT_NE(list->item(0)->background(), list->item(1)->background());
        EXPECT_FALSE(dialog.btns()->OKBtn()->isEnabled());
        list->item(1)->setCheckState(Qt::Checked);
        EXPECT_TRUE(dialog.btns()->OKBtn()->isEnabled());
        dialog.btns()->OKBtn()->click();
    });
    EXPECT_EQ(ok, (QStringList { S("Beta"), S("Zeta") }));
    // Cancel and the close box give the list passed in.
    EXPECT_EQ(RunDialog(current,
                  [](PlaceholderTranslationExclusionWin& dialog) {
                      dialog.lb()->item(0)->setCheckState(Qt::Checked);
                      dialog.btns()->CancelBtn()->click();
                  }),
        current);
    EXPECT_EQ(RunDialog(current, [](PlaceholderTranslationExclusionWin& dialog) { dialog.close(); }), current);
    EXPECT_EQ(RunDialog(current,
                  [](PlaceholderTranslationExclusionWin& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }),
        current);
}

} // namespace
