// The rule that enables the editor commands while an editor is open and greys
// them when the last one closes, and the editor count that drives it. Some
// commands act on one kind of document only and are greyed while an editor
// of the other kind is the active one.
#pragma once

#include <functional>
#include <map>
#include <vector>

namespace orvex::ide {

/// The documents a command acts on: scripts, object sources, or any editor.
enum class Documents { Any, Scripts, ObjectSources };

class EnablingRule {
public:
    /// Told once per command id each time the rule is applied.
    using Observer = std::function<void(int commandId, bool enabled)>;
    /// Told the new count after every change.
    using CountObserver = std::function<void(int editorCount)>;

    /// `commandIds`: the commands switched together. They start disabled.
    explicit EnablingRule(std::vector<int> commandIds);

    void addObserver(Observer observer);
    void addCountObserver(CountObserver observer);

    /// The rule does nothing while the frame window does not exist; the
    /// count is kept all the same.
    void setFrameExists(bool exists) { m_frameExists = exists; }

    /// An opening enables when the count is 0 before it is raised.
    void editorOpened();
    /// A closing disables when the count was 1 before it is lowered. The count
    /// never falls below 0.
    void editorClosed();
    /// After a desktop restore: takes the count and applies the rule once.
    void setEditorCount(int count);
    /// Tells every observer the state of every command.
    void apply(bool enable);

    /// The documents a command acts on; Any unless set.
    void setDocuments(int commandId, Documents documents) { m_documents[commandId] = documents; }
    /// The kind of the active editor: a command for the other kind is greyed
    /// while the rule enables the rest. Applies the rule again on a change.
    void setActiveDocument(Documents kind);

    int editorCount() const { return m_count; }
    /// Whether the rule last left the command enabled; commands the rule
    /// does not switch are always enabled.
    bool isEnabled(int commandId) const;

private:
    void countChanged();

    std::vector<int> m_commandIds;
    std::map<int, bool> m_state;
    std::map<int, Documents> m_documents;
    Documents m_active = Documents::Scripts;
    bool m_enabled = false;
    std::vector<Observer> m_observers;
    std::vector<CountObserver> m_countObservers;
    int m_count = 0;
    bool m_frameExists = false;
};

}  // namespace orvex::ide
