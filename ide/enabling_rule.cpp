// Applying the enabling rule.
#include "ide/enabling_rule.h"

namespace orvex::ide {

EnablingRule::EnablingRule(std::vector<int> commandIds) : m_commandIds(std::move(commandIds))
{
    // Every switched command starts in m_state as false, so isEnabled answers false until the rule
    // is applied; ids not listed answer true.
    for (int id : m_commandIds) m_state[id] = false;
}

void EnablingRule::addObserver(Observer observer) { m_observers.push_back(std::move(observer)); }

void EnablingRule::addCountObserver(CountObserver observer) { m_countObservers.push_back(std::move(observer)); }

void EnablingRule::editorOpened()
{
    // Commands are switched before the count rises, so count observers see the new count with the
    // commands already changed.
    if (m_count == 0) apply(true);
    ++m_count;
    countChanged();
}

void EnablingRule::editorClosed()
{
    // A close at count 0 changes nothing and tells no observer.
    if (m_count <= 0) return;
    if (m_count == 1) apply(false);
    --m_count;
    countChanged();
}

void EnablingRule::setEditorCount(int count)
{
    // A negative count is taken as 0.
    m_count = count < 0 ? 0 : count;
    apply(m_count > 0);
    countChanged();
}

void EnablingRule::apply(bool enable)
{
    // Without a frame, m_enabled and m_state keep their old values.
    if (!m_frameExists) return;
    m_enabled = enable;
    for (int id : m_commandIds) {
        const auto documents = m_documents.find(id);
        // A command with no documents entry, or with Any, always fits. Otherwise it fits only when
        // its kind is the active one: an ObjectSources command stays greyed while Scripts is
        // active.
        const bool fits = documents == m_documents.end() || documents->second == Documents::Any ||
                          documents->second == m_active;
        m_state[id] = enable && fits;
        for (const Observer& observer : m_observers) observer(id, enable && fits);
    }
}

void EnablingRule::setActiveDocument(Documents kind)
{
    if (kind == m_active) return;
    m_active = kind;
    apply(m_enabled);
}

bool EnablingRule::isEnabled(int commandId) const
{
    const auto found = m_state.find(commandId);
    return found == m_state.end() || found->second;
}

void EnablingRule::countChanged()
{
    for (const CountObserver& observer : m_countObservers) observer(m_count);
}

}  // namespace orvex::ide
