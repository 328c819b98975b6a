// Code names menu commands through MenuCommands, and every name there is an item of a menu bar:
// a misspelt name would bind, enable and route nothing, without a word.

#include "ui/MenuDescription.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(QUILLORY_SOURCE_DIR);

QString ReadSource(const QString& relative)
{
    QFile file(kSourceDir + u'/' + relative);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    return QString::fromUtf8(file.readAll());
}

bool InAMenuBar(const QString& name)
{
    return MenuDescription::FindItem(MenuDescription::AppMenu(), name) != nullptr
        || MenuDescription::FindItem(MenuDescription::PreviewMenu(), name) != nullptr;
}

TEST(MenuCommands, EveryNameIsAnItemOfAMenuBar)
{
    static const QRegularExpression constant(
        QStringLiteral(R"re(inline const QString (k\w+) = QStringLiteral\("(\w+)"\);)re"));
    const QString header = ReadSource(QStringLiteral("ui/MenuCommands.h"));
    int names = 0;
    for (auto it = constant.globalMatch(header); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        ++names;
        EXPECT_TRUE(InAMenuBar(match.captured(2))) << match.captured(2).toStdString();
        EXPECT_EQ(match.captured(1), u'k' + match.captured(2));
    }
    EXPECT_GT(names, 0);
}

// Binding, enabling and routing take their names from MenuCommands: a name spelled at the call
// would escape the check above.
TEST(MenuCommands, NoCallSpellsACommandName)
{
    static const QRegularExpression call(QStringLiteral(
        R"re((?:\.|->)(?:(?:Bind|Binds|Enable|SetVisible|SetText|RestoreText|SetShortcut|Item|Action|Route)\()re"
        R"re(|RouteCommand\([^,()"]*,\s*)(?:QStringLiteral\(|QLatin1String\(|QString::fromLatin1\(|u)?")re"));
    QStringList found;
    QDirIterator it(
        kSourceDir, { QStringLiteral("*.cpp"), QStringLiteral("*.h") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = QDir(kSourceDir).relativeFilePath(it.next());
        const QStringList lines = ReadSource(relative).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (call.match(lines.at(i)).hasMatch())
                found.append(relative + u':' + QString::number(i + 1));
        }
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

} // namespace
