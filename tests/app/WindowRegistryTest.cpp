/*
 * Drives WindowRegistry with windows that exist only as a title and a dirty flag. Each test builds
 * its own registry, registers its windows and uses the ids it gets back for the later calls.
 * Between them the tests fix that ids are not reused, how the Window menu orders its items, and
 * which windows enter the activation order and the dirty count.
 */
#include "app/WindowRegistry.h"

#include <gtest/gtest.h>

namespace {

QStringList L(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* text : texts)
        list.append(QString::fromLatin1(text));
    return list;
}

class FakeWindow : public RegisteredWindow {
public:
    explicit FakeWindow(QString text, bool dirty = false)
        : title(std::move(text))
        , isDirty(dirty)
    {
    }
    QWidget* Widget() override { return nullptr; }
    QString WindowMenuText() const override { return title; }
    bool IsDirtyEditor() const override { return isDirty; }

    // Both fields stay open to the tests, which change them after registration to act as a
    // retitled or saved window.
    QString title;
    bool isDirty;
};

QStringList Texts(const WindowRegistry& registry)
{
    QStringList texts;
    for (const WindowMenuEntry& entry : registry.WindowMenuEntries())
        texts.append(entry.text);
    return texts;
}

TEST(WindowRegistry, IdsAreNeverUsedAgain)
{
    WindowRegistry registry;
    FakeWindow a(QStringLiteral("a"));
    FakeWindow b(QStringLiteral("b"));
    const WindowId first = registry.Register(&a, true);
    registry.Unregister(first);
    // The first id is free by now; if it were handed out again, a stale copy of it would reach b.
    const WindowId second = registry.Register(&b, true);
    EXPECT_NE(first, second);
    EXPECT_EQ(registry.Find(first), nullptr);
    EXPECT_EQ(registry.Find(second), &b);
}

TEST(WindowRegistry, WindowMenuKeepsItsOrderAndTextsAsAdded)
{
    WindowRegistry registry;
    FakeWindow project(QStringLiteral("Quillory"));
    FakeWindow page1(QStringLiteral("ID 1: One"));
    FakeWindow page2(QStringLiteral("ID 2: Two"), true);
    const WindowId p = registry.Register(&project, true);
    const WindowId e1 = registry.Register(&page1, true);
    const WindowId e2 = registry.Register(&page2, true);
    for (WindowId id : { p, e1, e2 })
        registry.AddToWindowMenu(id);
    EXPECT_EQ(Texts(registry), L({ "Quillory", "ID 1: One", "ID 2: Two" }));
    EXPECT_TRUE(registry.WindowMenuEntries().back().dirty);

    // A retitled project window moves to the end with its new title.
    project.title = QStringLiteral("Quillory - Book");
    registry.RemoveFromWindowMenu(p);
    registry.AddToWindowMenu(p);
    EXPECT_EQ(Texts(registry), L({ "ID 1: One", "ID 2: Two", "Quillory - Book" }));

    // Added twice, removed once: one item stays.
    registry.AddToWindowMenu(e1);
    // The item that stays is the later of the two, so e1 ends up last and not in its old first
    // place.
    registry.RemoveFromWindowMenu(e1);
    EXPECT_EQ(Texts(registry), L({ "ID 2: Two", "Quillory - Book", "ID 1: One" }));
    // Unregistering takes the menu item away too, with no call to RemoveFromWindowMenu.
    registry.Unregister(e1);
    EXPECT_EQ(Texts(registry), L({ "ID 2: Two", "Quillory - Book" }));
}

TEST(WindowRegistry, ActivationOrderAndDirtyCount)
{
    WindowRegistry registry;
    FakeWindow a(QStringLiteral("a"), true);
    FakeWindow b(QStringLiteral("b"), true);
    FakeWindow palette(QStringLiteral("p"), true);
    const WindowId ia = registry.Register(&a, true);
    const WindowId ib = registry.Register(&b, true);
    const WindowId ip = registry.Register(&palette, false);
    registry.Activated(ia);
    // Registration gives a, b, palette; activating a moves it to the back.
    EXPECT_EQ(registry.ActivationOrder(), (std::vector<WindowId> { ib, ip, ia }));
    // Only windows of the open-window dictionary count.
    EXPECT_EQ(registry.DirtyCount(), 2);
    // The registry is told nothing here, so DirtyCount has to ask the windows each time.
    b.isDirty = false;
    EXPECT_EQ(registry.DirtyCount(), 1);
}

} // namespace
