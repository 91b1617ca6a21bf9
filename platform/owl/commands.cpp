// Handler tables, routing up the parent chain, accelerator lookup.
#include "platform/owl/commands.h"

#include <QWidget>

namespace orvex::owl {

void CommandHandlers::set(int id, Handler handler)
{
    if (handler)
        m_handlers[id] = std::move(handler);
    else
        m_handlers.erase(id);
}

bool CommandHandlers::dispatch(int id) const
{
    const auto found = m_handlers.find(id);
    if (found == m_handlers.end()) return false;
    // A copy: the handler may replace itself or close the window that owns the table.
    const Handler handler = found->second;
    handler();
    return true;
}

bool routeCommand(QWidget* start, int id)
{
    for (QWidget* widget = start; widget; widget = widget->parentWidget()) {
        if (auto* target = dynamic_cast<CommandTarget*>(widget); target && target->command(id)) return true;
        if (widget->isWindow()) break;
    }
    return false;
}

namespace {
int keyCode(QKeyCombination key)
{
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    return QKeyCombination(modifiers, key.key()).toCombined();
}
}  // namespace

void Accelerators::add(QKeyCombination key, int id) { m_commands[keyCode(key)] = id; }

std::optional<int> Accelerators::lookup(QKeyCombination key) const
{
    const auto found = m_commands.find(keyCode(key));
    if (found == m_commands.end()) return std::nullopt;
    return found->second;
}

}  // namespace orvex::owl
