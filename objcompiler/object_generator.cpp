// The generator "OBJECT" and the blocks of the object files it writes.
#include "object_generator.h"

#include "orvex/rt_obj.h"
#include "platform/dos/console_text.h"
#include "platform/dos/replacing_file.h"

#include <cstring>

#include <unordered_set>
#include <vector>

namespace orvex::objc {
namespace {

// Refuses more than kMaxPoints points, an index outside 1..count and an index given twice.
// Together these leave the indexes exactly a permutation of 1..count: indexes 3, 1, 2 pass, while
// 1, 1, 2 fail at the second 1.
std::optional<std::string> checkPoints(const SimpleObject& object)
{
    const int count = static_cast<int>(object.points.size());
    if (count > kMaxPoints) {
        return object.name + " has " + std::to_string(count) + " points, at most " + std::to_string(kMaxPoints) +
               " are allowed";
    }
    // Sized count + 1 so that an index marks its own slot without subtracting one; slot 0 stays
    // unused.
    std::vector<bool> given(static_cast<std::size_t>(count) + 1, false);
    for (const SourcePoint& point : object.points) {
        if (point.index < 1 || point.index > count) {
            return "POINT " + std::to_string(point.index) + " of " + object.name + " is outside 1.." +
                   std::to_string(count);
        }
        if (given[static_cast<std::size_t>(point.index)]) {
            return "POINT " + std::to_string(point.index) + " of " + object.name + " is given twice";
        }
        given[static_cast<std::size_t>(point.index)] = true;
    }
    return std::nullopt;
}

// Each line's two ends must name a point from 1 to the point count, which checkPoints has already
// proven to be a dense numbering; the message names the line by its source order (line.number),
// not by its place in the file.
std::optional<std::string> checkLines(const SimpleObject& object)
{
    const int count = static_cast<int>(object.lines.size());
    if (count > kMaxLines) {
        return object.name + " has " + std::to_string(count) + " lines, at most " + std::to_string(kMaxLines) +
               " are allowed";
    }
    const int points = static_cast<int>(object.points.size());
    for (const SourceLine& line : object.lines) {
        for (int end : {line.from, line.to}) {
            if (end < 1 || end > points) {
                return "LINE " + std::to_string(line.number) + " of " + object.name + " names point " +
                       std::to_string(end) + ", which " + object.name + " does not have";
            }
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> appendSimpleBlock(Real6Writer& writer, const SimpleObject& object, const point3d& offset)
{
    if (auto problem = checkPoints(object)) {
        return problem;
    }
    if (auto problem = checkLines(object)) {
        return problem;
    }
    // The checks above make the indexes a permutation of 1..count.
    std::vector<point3d> byIndex(object.points.size());
    // Index i goes to slot i - 1, so points are written in index order whatever order the source
    // gave them in. The offset is added here, so a child's copy is shifted without changing the
    // symbol table.
    for (const SourcePoint& point : object.points) {
        byIndex[static_cast<std::size_t>(point.index - 1)] = {point.at.x + offset.x, point.at.y + offset.y,
                                                              point.at.z + offset.z};
    }
    // Counts are written as doubles, in the same six-byte real form as the coordinates.
    writer.write(static_cast<double>(byIndex.size()));
    for (const point3d& point : byIndex) {
        writer.write(point.x);
        writer.write(point.y);
        writer.write(point.z);
    }
    writer.write(static_cast<double>(object.lines.size()));
    // Lines go out newest first, the reverse of source order; their ends are written unchanged
    // because points keep their own indexes.
    for (const SourceLine& line : object.linesNewestFirst()) {
        writer.write(line.from);
        writer.write(line.to);
    }
    // The result is checked once after all writes. Counts and line ends are already bounded by the
    // checks above, so a failure is blamed on a point, whose offset may have pushed it out of
    // range.
    if (writer.result() != dos::kIoOk) {
        return "a point of " + object.name + " lies too far out for an object file";
    }
    return std::nullopt;
}

// A child name is resolved with findSimple and its simple block is written again for each child
// that names it, each copy shifted by that child's AT offset.
std::optional<std::string> appendComplexFile(Real6Writer& writer, const ComplexObject& object,
                                             const SymbolTable& symbols)
{
    const int count = static_cast<int>(object.children.size());
    if (count > kMaxChildren) {
        return object.name + " has " + std::to_string(count) + " children, at most " + std::to_string(kMaxChildren) +
               " are allowed";
    }
    writer.write(count);
    for (const ChildRef& child : object.childrenNewestFirst()) {
        const SimpleObject* simple = symbols.findSimple(child.name);
        // The child count is already in the writer at this point; per the header, the caller drops
        // the whole writer after a refusal.
        if (simple == nullptr) {
            return "Child " + child.name + " not found for " + object.name;
        }
        if (auto problem = appendSimpleBlock(writer, *simple, child.offset)) {
            return problem;
        }
    }
    return std::nullopt;
}

ObjectGenerator::ObjectGenerator(const SymbolTable& symbols, std::ostream& console, Echo echo, std::string directory)
    : m_symbols(symbols), m_console(console), m_echo(echo), m_directory(std::move(directory))
{
}

// An empty directory leaves the bare name, which is the current folder; directory "out" and
// "CUBE.3d2" give "out/CUBE.3d2".
std::string ObjectGenerator::pathFor(const std::string& fileName) const
{
    return m_directory.empty() ? fileName : m_directory + "/" + fileName;
}

std::optional<std::string> ObjectGenerator::writeFile(const std::string& fileName, const Real6Writer& contents,
                                                      const FailureTexts& texts, const std::string& objectName)
{
    // Built first so that both failure paths record the same form, such as "'out/CUBE.3d2': ".
    const std::string quoted = "'" + dos::printableText(pathFor(fileName)) + "': ";
    // A kept file is refused before the disk is touched and is reported with the open-failure
    // text; only failedFile tells it apart from a real open failure.
    if (m_isKept && m_isKept(pathFor(fileName))) {
        m_failedFile = quoted + "it would replace the source being compiled";
        return texts.openFailed + objectName;
    }
    // A file of the same name is replaced only once the new one is complete.
    const dos::ReplaceResult written = dos::replaceWholeFile(pathFor(fileName), contents.bytes(), m_folderNames);
    if (written.ok()) return std::nullopt;
    // The system's text is used when a system error code is set; otherwise the DOS result number
    // is given.
    m_failedFile = quoted + (written.systemError != 0 ? std::strerror(written.systemError)
                                                      : "DOS error " + std::to_string(written.result));
    // Only a failed Open step selects openFailed; every other failed step selects writeFailed.
    return (written.failedStep == dos::ReplaceStep::Open ? texts.openFailed : texts.writeFailed) + objectName;
}

std::optional<std::string> ObjectGenerator::generateSimple()
{
    if (m_echo == Echo::On) {
        m_console << "Generating simple objects\n";
    }
    // Lookups take the newest object of a name, so only that one decides
    // whether the name gets a file and what it holds; an older definition
    // written after it would overwrite the file with geometry nothing uses.
    std::unordered_set<std::string> named;
    for (const SimpleObject& object : m_symbols.simplesNewestFirst()) {
        // The name is inserted before generate is tested, so a NOGEN object still claims its name
        // and an older definition of the same name writes nothing.
        if (!named.insert(object.name).second || !object.generate) {
            continue;
        }
        Real6Writer writer;
        // A fresh writer for each object keeps a refused object's partial bytes out of every file;
        // a zero offset keeps the coordinates as written.
        if (auto problem = appendSimpleBlock(writer, object, point3d{})) {
            return problem;
        }
        if (auto problem = writeFile(object.name + ".3d2", writer,
                                     {"simple object file could not be opened for ",
                                      "simple object file could not be written for "},
                                     object.name)) {
            return problem;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ObjectGenerator::generateComplex()
{
    if (m_echo == Echo::On) {
        m_console << "Generating complex objects\n";
    }
    std::unordered_set<std::string> named;
    // Child geometry comes from the symbol table, not from the ".3d2" files of generateSimple, so
    // the contents do not depend on which generator ran first.
    for (const ComplexObject& object : m_symbols.complexesNewestFirst()) {
        if (!named.insert(object.name).second || !object.generate) {
            continue;
        }
        Real6Writer writer;
        if (auto problem = appendComplexFile(writer, object, m_symbols)) {
            return problem;
        }
        if (auto problem = writeFile(object.name + ".3ds", writer,
                                     {"complex object file could not be opened for ",
                                      "complex object file could not be written for "},
                                     object.name)) {
            return problem;
        }
    }
    return std::nullopt;
}

}  // namespace orvex::objc
