#include "ui/MenuDescription.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A caption as the menu shows it: without its mnemonic marks.
QString Shown(const QString& caption)
{
    QString shown = caption;
    shown.remove(u'&');
    return shown;
}

// How much of text the caption covers at its start, ellipsis included; 0 when it does not begin
// it. A caption with an ellipsis must be written with one ("..." or "…") so that the writer
// knows a window follows.
qsizetype Covered(const QString& caption, QStringView text)
{
    QString bare = Shown(caption);
    QString ellipsis;
    for (const QString& mark : { QStringLiteral("..."), QStringLiteral("\u2026") }) {
        if (bare.endsWith(mark)) {
            bare.chop(mark.size());
            ellipsis = mark;
        }
    }
    if (!text.startsWith(bare))
        return 0;
    qsizetype end = bare.size();
    if (!ellipsis.isEmpty()) {
        if (text.mid(end).startsWith(u"..."))
            end += 3;
        else if (text.mid(end).startsWith(u"\u2026"))
            end += 1;
        else
            return 0;
    }
    // A whole caption, not the start of a longer word.
    if (end < text.size() && text.at(end).isLetterOrNumber())
        return 0;
    return end;
}

// The menu items of items whose caption begins text, followed through " > " into submenus.
// Empty when no item of items begins it.
QString Resolve(const std::vector<MenuItemDesc>& items, QStringView text)
{
    const MenuItemDesc* best = nullptr;
    qsizetype bestLength = 0;
    for (const MenuItemDesc& item : items) {
        if (item.kind == MenuItemKind::Separator)
            continue;
        if (const qsizetype length = Covered(item.text, text); length > bestLength) {
            best = &item;
            bestLength = length;
        }
    }
    if (best == nullptr)
        return {};
    const QStringView rest = text.mid(bestLength);
    if (best->IsMenu() && rest.startsWith(u" > ")) {
        const QString inner = Resolve(best->children, rest.mid(3));
        return inner.isEmpty() ? QString() : Shown(best->text) + QStringLiteral(" > ") + inner;
    }
    return Shown(best->text);
}

// Every "Menu > Item" that the guide names is an item of the main or the preview window's bar,
// spelt as the menu spells it.
TEST(UserGuide, NamesEveryMenuCommandAsTheMenusDo)
{
    QFile file(QStringLiteral(QUILLORY_SOURCE_DIR "/../docs/user-guide.md"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A paragraph's lines run on, so a command may be split between them.
    static const QRegularExpression lineBreak(QStringLiteral("\\s*\n\\s*"));
    const QString guide = QString::fromUtf8(file.readAll()).replace(lineBreak, QStringLiteral(" "));
    static const QRegularExpression path(QStringLiteral("\\b(File|Edit|View|Font|Size|Style|Window|Help) > "));
    int named = 0;
    for (auto match = path.globalMatch(guide); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QStringView rest = QStringView(guide).mid(found.capturedEnd());
        bool resolved = false;
        for (const MenuBarDesc* bar : { &MenuDescription::AppMenu(), &MenuDescription::PreviewMenu() }) {
            for (const MenuItemDesc& menu : bar->menus) {
                if (Shown(menu.text) == found.captured(1) && !Resolve(menu.children, rest).isEmpty())
                    resolved = true;
            }
        }
        EXPECT_TRUE(resolved) << "the guide names \"" << found.captured(0).toStdString()
                              << rest.left(40).toString().toStdString() << "\", which no menu holds";
        ++named;
    }
    EXPECT_GT(named, 20) << "the guide's menu paths were not found";
}

TEST(UserGuide, CaptionMatchingHoldsEllipsesAndWholeWords)
{
    EXPECT_EQ(Covered(QStringLiteral("&Import ZOV Page..."), u"Import ZOV Page\u2026 copies"), 16);
    EXPECT_EQ(Covered(QStringLiteral("&Import ZOV Page..."), u"Import ZOV Page... copies"), 18);
    EXPECT_EQ(Covered(QStringLiteral("&Import ZOV Page..."), u"Import ZOV Page copies"), 0);
    EXPECT_EQ(Covered(QStringLiteral("Save"), u"Save All"), 4);
    EXPECT_EQ(Covered(QStringLiteral("Save"), u"Saved"), 0);
}

} // namespace
