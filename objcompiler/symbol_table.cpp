// The symbol table of the object language.
#include "symbol_table.h"

namespace orvex::objc {

// The returned reference lasts only until the next addSimple, because emplace_back may move the
// vector's elements to new storage.
SimpleObject& SymbolTable::addSimple(std::string name)
{
    m_simples.emplace_back();
    m_simples.back().name = std::move(name);
    return m_simples.back();
}

ComplexObject& SymbolTable::addComplex(std::string name)
{
    m_complexes.emplace_back();
    m_complexes.back().name = std::move(name);
    return m_complexes.back();
}

// The scan runs newest first, so if two objects are named A the later one is returned; generate is
// not looked at.
const SimpleObject* SymbolTable::findSimple(std::string_view name) const
{
    for (const SimpleObject& object : simplesNewestFirst()) {
        if (object.name == name) return &object;
    }
    return nullptr;
}

}  // namespace orvex::objc
