/*
 * Stores handlers under a key made from the item name, and offers a command to a chain of such
 * tables until one accepts it. Binding and look-up must use the same key function, or a bound name
 * is not found.
 */
#include "ui/CommandRouter.h"

#include "ui/MenuDescription.h"

void MenuHandlerTable::Bind(const QString& name, Handler handler)
{
    // Binding a name again replaces its earlier handler.
    pHandlers.insert(MenuDescription::Key(name), std::move(handler));
}

void MenuHandlerTable::Bind(const QString& name, std::function<bool()> handler)
{
    Bind(name, Handler([handler = std::move(handler)](int) { return handler(); }));
}

bool MenuHandlerTable::Binds(const QString& name) const { return pHandlers.contains(MenuDescription::Key(name)); }

bool MenuHandlerTable::Run(const QString& name, int index) const
{
    const auto found = pHandlers.constFind(MenuDescription::Key(name));
    // An unbound name and a handler that declines both give false, so the walk goes on alike.
    return found != pHandlers.constEnd() && found.value()(index);
}

// The tables are not owned and must outlive the router.
CommandRouter::CommandRouter(std::initializer_list<const MenuHandlerTable*> chain)
    : pChain(chain)
{
}

CommandRouter::CommandRouter(std::vector<const MenuHandlerTable*> chain)
    : pChain(std::move(chain))
{
}

bool CommandRouter::Binds(const QString& name) const
{
    for (const MenuHandlerTable* table : pChain) {
        if (table != nullptr && table->Binds(name))
            return true;
    }
    return false;
}

bool CommandRouter::Route(const QString& name, int index) const
{
    for (const MenuHandlerTable* table : pChain) {
        if (table != nullptr && table->Run(name, index))
            return true;
    }
    return false;
}
