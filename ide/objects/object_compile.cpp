// The in-memory compile: the source's bytes fed line by line to the parser of
// orx, then each object's file built by the generator's own block writers.
#include "ide/objects/object_compile.h"

#include "objcompiler/object_generator.h"
#include "objcompiler/object_parser.h"
#include "objcompiler/source_file.h"
#include "platform/dos/console_text.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <unordered_set>

namespace orvex::ide::objects {

namespace {

/// Splits text into lines as the file reader of orx does; see sourceLinesOf.
class LineSplitter {
public:
    explicit LineSplitter(std::string_view text) : m_text(text) {}

    bool next(std::string& line, bool& cut)
    {
        if (m_at >= m_text.size()) return false;
        std::size_t end = m_text.find('\n', m_at);
        if (end == std::string_view::npos) end = m_text.size();
        std::string_view found = m_text.substr(m_at, end - m_at);
        m_at = end + 1;
        if (!found.empty() && found.back() == '\r') found.remove_suffix(1);
        cut = found.size() > objc::kMaxSourceLineLength;
        if (cut) found = found.substr(0, objc::kMaxSourceLineLength);
        line.assign(found);
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_at = 0;
};

/// The source for both passes, read from memory; a stop request reads as the
/// end of the input, which ends the pass at once.
class TextSource : public objc::SourceLines {
public:
    TextSource(std::string_view text, const std::atomic<bool>* stop, std::vector<int>& cutLines)
        : m_text(text), m_splitter(text), m_stop(stop), m_cutLines(cutLines)
    {
    }

    void restart() override
    {
        m_splitter = LineSplitter(m_text);
        m_lineNumber = 0;
    }

    bool next(std::string& line) override
    {
        if (stopped()) return false;
        bool cut = false;
        if (!m_splitter.next(line, cut)) return false;
        ++m_lineNumber;
        // Each cut line is told once, the first time a pass reaches it.
        if (m_lineNumber > m_linesSeen) {
            m_linesSeen = m_lineNumber;
            if (cut) m_cutLines.push_back(m_lineNumber);
        }
        return true;
    }

    bool stopped() const { return m_stop && m_stop->load(std::memory_order_relaxed); }

private:
    std::string_view m_text;
    LineSplitter m_splitter;
    const std::atomic<bool>* m_stop;
    std::vector<int>& m_cutLines;
    int m_lineNumber = 0;
    int m_linesSeen = 0;
};

/// In-stream lines of MODULE statements have nowhere to go in a compile that writes nothing.
class DroppedInStream : public objc::InStreamSink {
public:
    bool writeLine(const std::string&) override { return true; }
    std::string name() const override { return {}; }
};

std::string_view firstWord(std::string_view line, std::size_t& at)
{
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    return line.substr(start, at - start);
}

/// The line of the newest statement defining each object, by kind and name.
/// Only statements that name their object on their own line are found.
std::map<std::pair<ObjectKind, std::string>, int> statementLines(std::string_view text)
{
    std::map<std::pair<ObjectKind, std::string>, int> lines;
    LineSplitter splitter(text);
    std::string line;
    bool cut = false;
    for (int number = 1; splitter.next(line, cut); ++number) {
        std::size_t at = 0;
        const std::string keyword = objc::toUpperAscii(std::string(firstWord(line, at)));
        ObjectKind kind;
        if (keyword == "SIMPLEOBJECT") {
            kind = ObjectKind::Simple;
        } else if (keyword == "COMPLEXOBJECT") {
            kind = ObjectKind::Complex;
        } else {
            continue;
        }
        std::string name = objc::toUpperAscii(std::string(firstWord(line, at)));
        if (name.empty() || name == "+") continue;
        name.resize(std::min(name.size(), objc::kMaxNameLength));
        lines[{kind, name}] = number;
    }
    return lines;
}

/// The objects orx looks at, newest definition of each name, in the order of definition.
template <typename Object, typename Build>
void collectObjects(objc::NewestFirst<Object> newestFirst, ObjectKind kind, Build build,
                    const std::map<std::pair<ObjectKind, std::string>, int>& lines, CompiledSource& out)
{
    std::unordered_set<std::string> named;
    std::vector<CompiledObject> found;
    for (const Object& object : newestFirst) {
        if (!named.insert(object.name).second) continue;
        CompiledObject compiled;
        compiled.name = object.name;
        compiled.kind = kind;
        compiled.generate = object.generate;
        Real6Writer writer;
        compiled.problem = build(writer, object);
        if (!compiled.problem) compiled.bytes = writer.bytes();
        const auto line = lines.find({kind, object.name});
        compiled.line = line == lines.end() ? 0 : line->second;
        found.push_back(std::move(compiled));
    }
    std::reverse(found.begin(), found.end());
    for (CompiledObject& object : found) {
        // orx stops at an object it has to write and cannot.
        if (object.problem && object.generate)
            out.diagnostics.push_back({Severity::Error, object.line, 1, *object.problem});
        out.objects.push_back(std::move(object));
    }
}

}  // namespace

bool CompiledSource::hasErrors() const { return firstError() != nullptr; }

const SourceDiagnostic* CompiledSource::firstError() const
{
    for (const SourceDiagnostic& diagnostic : diagnostics)
        if (diagnostic.severity == Severity::Error) return &diagnostic;
    return nullptr;
}

std::vector<std::string> sourceLinesOf(std::string_view text, std::vector<int>* cutLines)
{
    std::vector<std::string> lines;
    LineSplitter splitter(text);
    std::string line;
    bool cut = false;
    while (splitter.next(line, cut)) {
        lines.push_back(line);
        if (cut && cutLines) cutLines->push_back(static_cast<int>(lines.size()));
    }
    return lines;
}

CompiledSource compileObjectSource(std::string_view text, std::string_view sourceName, const std::atomic<bool>* stop)
{
    CompiledSource out;
    std::vector<int> cutLines;
    TextSource source(text, stop, cutLines);
    std::ostringstream echo;  // echo is off: the parser writes nothing here
    DroppedInStream inStream;
    objc::ObjectParser parser(source, echo, objc::Echo::Off, inStream);
    const std::optional<objc::ParseError> error = parser.run();
    if (source.stopped()) {
        out.cancelled = true;
        return out;
    }
    for (int line : cutLines) {
        std::string warning = dos::cutLineWarning(sourceName, line, objc::kMaxSourceLineLength);
        while (!warning.empty() && (warning.back() == '\n' || warning.back() == '\r')) warning.pop_back();
        out.diagnostics.push_back({Severity::Warning, line, static_cast<int>(objc::kMaxSourceLineLength) + 1,
                                   std::move(warning)});
    }
    if (error) {
        out.diagnostics.insert(out.diagnostics.begin(),
                               {Severity::Error, static_cast<int>(error->lineCounter),
                                static_cast<int>(error->position), error->message});
        return out;
    }
    auto table = std::make_shared<const objc::SymbolTable>(parser.symbols());
    const objc::SymbolTable& symbols = *table;
    const auto lines = statementLines(text);
    collectObjects(
        symbols.simplesNewestFirst(), ObjectKind::Simple,
        [](Real6Writer& writer, const objc::SimpleObject& object) {
            return objc::appendSimpleBlock(writer, object, point3d{});
        },
        lines, out);
    collectObjects(
        symbols.complexesNewestFirst(), ObjectKind::Complex,
        [&symbols](Real6Writer& writer, const objc::ComplexObject& object) {
            return objc::appendComplexFile(writer, object, symbols);
        },
        lines, out);
    if (stop && stop->load(std::memory_order_relaxed)) {
        out = CompiledSource{};
        out.cancelled = true;
        return out;
    }
    out.symbols = std::move(table);
    return out;
}

}  // namespace orvex::ide::objects
