// The generator "OBJECT": one ".3d2" file per simple object and one ".3ds"
// file per complex object, newest definition first.
#pragma once

#include "object_parser.h"
#include "symbol_table.h"

#include "orvex/real6_stream.h"
#include "platform/dos/dos_path.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace orvex::objc {

/// Appends the ".3d2" body of object, every point shifted by offset: point
/// count, points by index, line count, lines newest first. Refuses, with a
/// message, an object the library could not load back: point indexes other
/// than exactly 1..count, line ends naming no point, more than 255 points or
/// lines, values without six-byte form. After a refusal the writer may hold a
/// partial block and is to be dropped.
std::optional<std::string> appendSimpleBlock(Real6Writer& writer, const SimpleObject& object, const point3d& offset);

/// The ".3ds" contents of object: child count, then each child's block,
/// newest child first. Refuses more than 15 children and unknown children;
/// after a refusal the writer is to be dropped.
std::optional<std::string> appendComplexFile(Real6Writer& writer, const ComplexObject& object,
                                             const SymbolTable& symbols);

/// Writes the object files of a symbol table into a directory ("" is the
/// current one). Each file is built whole in memory and created only when it
/// is sound, so an object that is refused leaves no file behind.
class ObjectGenerator {
public:
    static constexpr std::string_view kName = "OBJECT";

    ObjectGenerator(const SymbolTable& symbols, std::ostream& console, Echo echo, std::string directory = {});

    /// Files that must not be replaced (the source being compiled): an object
    /// file that would replace one fails as a file that cannot be opened.
    void keepFiles(std::function<bool(const std::string& path)> isKept) { m_isKept = std::move(isKept); }

    /// Each returns the message of the first failure; files written before it stay.
    std::optional<std::string> generateSimple();
    std::optional<std::string> generateComplex();

    /// After a failure, the file that could not be written and why, in the
    /// system's words when the system gave a reason: "'CUBE.3d2':
    /// Permission denied". Empty before a failure.
    const std::string& failedFile() const { return m_failedFile; }

private:
    std::string pathFor(const std::string& fileName) const;
    /// The messages, before the object's name, of a failed open and a failed write.
    struct FailureTexts {
        const char* openFailed;
        const char* writeFailed;
    };
    /// Writes one object file; a failure names the step that failed and the object.
    std::optional<std::string> writeFile(const std::string& fileName, const Real6Writer& contents,
                                         const FailureTexts& texts, const std::string& objectName);

    const SymbolTable& m_symbols;
    std::ostream& m_console;
    Echo m_echo;
    std::string m_directory;
    /// The output folder's names, read once for all the files of a run.
    dos::FolderNames m_folderNames;
    std::function<bool(const std::string& path)> m_isKept;
    std::string m_failedFile;
};

}  // namespace orvex::objc
