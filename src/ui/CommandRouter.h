#pragma once

// Menu commands go by item name, ignoring letter case: first to the focused control, then to
// its window, then to the application. A handler answers true when it took the command, which
// stops the walk; false passes it on.

#include <QHash>
#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

class MenuState;

// One object's handlers by item name. A handler gets the element index of an item array (-1 for
// other items).
class MenuHandlerTable {
public:
    using Handler = std::function<bool(int index)>;

    void Bind(const QString& name, Handler handler);
    // A handler that takes no index.
    void Bind(const QString& name, std::function<bool()> handler);
    bool Binds(const QString& name) const;
    // The handler's answer; false when the table has none for the name.
    bool Run(const QString& name, int index) const;

private:
    QHash<QString, Handler> pHandlers;
};

// What a control or window offers to the menus: its handlers and its enabling rules.
class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    virtual const MenuHandlerTable* MenuHandlers() const { return nullptr; }
    // Runs after the application's rules, on the state of the bar the target's window shows.
    virtual void EnableMenuItems(MenuState& /*state*/) { }
};

// The targets a command passes, in order; null entries are skipped.
class CommandRouter {
public:
    CommandRouter(std::initializer_list<const MenuHandlerTable*> chain);
    explicit CommandRouter(std::vector<const MenuHandlerTable*> chain);

    bool Binds(const QString& name) const;
    // Runs the handlers bound to the name along the chain until one answers true; false when
    // none did.
    bool Route(const QString& name, int index = -1) const;

private:
    std::vector<const MenuHandlerTable*> pChain;
};
