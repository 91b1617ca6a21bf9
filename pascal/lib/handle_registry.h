// The handles the library has handed out and not yet taken back: objects,
// device contexts, windows. A handle that is not here (never handed out,
// already gone, or a stray pointer) is refused before it is followed, so a
// Pascal program that uses an object after done, or a copy of one, gets a
// status code instead of touching freed memory.
#pragma once

#include <unordered_set>

namespace orvex::pascal {

template <typename Handle> class HandleRegistry {
public:
    void add(Handle* handle) { m_live.insert(handle); }
    void remove(Handle* handle) { m_live.erase(handle); }
    /// The handle when it is live, else null.
    Handle* live(Handle* handle) const { return handle != nullptr && m_live.contains(handle) ? handle : nullptr; }
    bool empty() const { return m_live.empty(); }

    auto begin() const { return m_live.begin(); }
    auto end() const { return m_live.end(); }

private:
    std::unordered_set<Handle*> m_live;
};

}  // namespace orvex::pascal
