// Compiling an object source held in memory with the compiler orx runs: the
// objects it defines, each as the bytes of its object file, and the errors and
// warnings with their place. Nothing is written.
#pragma once

#include "objcompiler/symbol_table.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvex::ide::objects {

enum class ObjectKind { Simple, Complex };
enum class Severity { Error, Warning };

/// A message about the source at a 1-based line and column. Line 0 means the
/// message belongs to no line (the column is then 1).
struct SourceDiagnostic {
    Severity severity = Severity::Error;
    int line = 0;
    int column = 1;
    std::string message;
    friend bool operator==(const SourceDiagnostic&, const SourceDiagnostic&) = default;
};

/// One object of the source as orx would write it: the newest definition of
/// its name, the bytes of its ".3d2" or ".3ds" file, or why there are none.
struct CompiledObject {
    std::string name;
    ObjectKind kind = ObjectKind::Simple;
    /// False for NOGEN: orx writes no file, the object can still be viewed.
    bool generate = true;
    std::vector<std::byte> bytes;
    std::optional<std::string> problem;
    /// The line of its SIMPLEOBJECT or COMPLEXOBJECT statement; 0 when not found.
    int line = 0;
};

/// The outcome of one compile.
struct CompiledSource {
    /// The compile was stopped before its end; nothing else here counts.
    bool cancelled = false;
    /// Simple objects first, then complex ones, each in the order of definition.
    std::vector<CompiledObject> objects;
    /// The parse error (at most one, as orx stops at it), the objects orx
    /// would refuse to write, and the lines cut at 255 characters.
    std::vector<SourceDiagnostic> diagnostics;
    /// The symbol table of a source that parsed, for writing its files.
    std::shared_ptr<const objc::SymbolTable> symbols;

    bool hasErrors() const;
    /// The first error, or nullptr.
    const SourceDiagnostic* firstError() const;
};

/// Compiles text (the bytes the source file holds) in memory. sourceName is
/// the name the cut-line warnings give. stop, when given, ends the compile
/// early once it turns true; the result is then marked cancelled.
CompiledSource compileObjectSource(std::string_view text, std::string_view sourceName = "source",
                                   const std::atomic<bool>* stop = nullptr);

/// The lines of text as orx reads them from a file: ended by LF or CR LF, a
/// last line without an end counted, each cut at 255 characters; the numbers
/// (from 1) of the lines that were cut go to cutLines when given.
std::vector<std::string> sourceLinesOf(std::string_view text, std::vector<int>* cutLines = nullptr);

}  // namespace orvex::ide::objects
