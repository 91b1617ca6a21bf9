// The symbol table of the object language: simple objects with their points
// and lines, complex objects with their children, filled by the second pass.
#pragma once

#include "orvex/hdr3d.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::objc {

/// A vector walked from its last element to its first, for range-for.
template <typename T> class NewestFirst {
public:
    explicit NewestFirst(const std::vector<T>& items) : m_items(items) {}
    auto begin() const { return m_items.rbegin(); }
    auto end() const { return m_items.rend(); }

private:
    const std::vector<T>& m_items;
};

/// Object and child names keep this many characters; the rest is dropped.
inline constexpr std::size_t kMaxNameLength = 8;

struct SourcePoint {
    std::int16_t index = 0;
    point3d at;
};

struct SourceLine {
    /// 1 for the object's first LINE clause, 2 for the second, ...
    int number = 0;
    std::int16_t from = 0;
    std::int16_t to = 0;
};

struct SimpleObject {
    std::string name;
    /// In the order of the POINT clauses; the output places them by index.
    std::vector<SourcePoint> points;
    /// In the order of the LINE clauses; the output lists the newest first.
    std::vector<SourceLine> lines;
    bool generate = true;

    NewestFirst<SourcePoint> pointsNewestFirst() const { return NewestFirst(points); }
    NewestFirst<SourceLine> linesNewestFirst() const { return NewestFirst(lines); }
};

struct ChildRef {
    std::string name;
    point3d offset;
};

struct ComplexObject {
    std::string name;
    /// In the order of the CHILD clauses; the output lists the newest first.
    std::vector<ChildRef> children;
    bool generate = true;

    NewestFirst<ChildRef> childrenNewestFirst() const { return NewestFirst(children); }
};

/// Objects in the order of definition. Everything that walks them (echo,
/// generator, child lookup) goes newest first, so a later definition of a
/// name shadows an earlier one.
class SymbolTable {
public:
    SimpleObject& addSimple(std::string name);
    ComplexObject& addComplex(std::string name);

    /// The newest simple object of that name, NOGEN or not; nullptr if none.
    const SimpleObject* findSimple(std::string_view name) const;

    NewestFirst<SimpleObject> simplesNewestFirst() const { return NewestFirst(m_simples); }
    NewestFirst<ComplexObject> complexesNewestFirst() const { return NewestFirst(m_complexes); }
    std::size_t simpleCount() const { return m_simples.size(); }
    std::size_t complexCount() const { return m_complexes.size(); }

private:
    std::vector<SimpleObject> m_simples;
    std::vector<ComplexObject> m_complexes;
};

}  // namespace orvex::objc
