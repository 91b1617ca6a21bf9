// The two passes over an object source: the first checks the statement
// sequence, the second builds the symbol table; parse errors with their report.
#pragma once

#include "source_reader.h"
#include "symbol_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace orvex::objc {

enum class Echo { Off, On };

/// A parse error as the report shows it: the line counter, the message, the
/// source line and the reading position (1-based) the caret stands under.
struct ParseError {
    int exitCode = 0;
    std::int64_t lineCounter = 0;
    std::string message;
    std::string sourceLine;
    std::size_t position = 1;
};

/// The error report, from its leading line end to the line with the caret.
std::string formatErrorReport(const ParseError& error);

/// Receives the in-stream lines of MODULE statements in the second pass.
class InStreamSink {
public:
    virtual ~InStreamSink() = default;
    /// False when the line could not be kept; the parse then stops.
    virtual bool writeLine(const std::string& line) = 0;
    /// Named in the error that stops the parse.
    virtual std::string name() const = 0;
};

/// Parses one source in two passes. Echo text goes to the console stream;
/// errors come back as the outcome of run.
class ObjectParser {
public:
    /// Each pass restarts source and reads it from its first line.
    ObjectParser(SourceLines& source, std::ostream& console, Echo echo, InStreamSink& inStream);

    /// Runs the first and the second pass; nothing on success.
    std::optional<ParseError> run();
    const SymbolTable& symbols() const { return m_symbols; }

private:
    enum class Pass { First, Second };
    struct Abort {
        ParseError error;
    };
    struct StatementRule {
        std::string_view keyword;
        void (ObjectParser::*firstPass)();
        void (ObjectParser::*secondPass)();
    };
    enum class Repeat { Allowed, Once };
    template <typename Object> struct ClauseRule {
        std::string_view keyword;
        Repeat repeat;
        void (ObjectParser::*parse)(Object&);
    };

    void runPass(Pass pass);
    void secondPassStatement(std::string_view keyword);
    void skipLogicalLine();
    std::string readObjectName();
    /// An object name that names the object's file.
    std::string readFileStem();

    // statement handlers, one per statement keyword
    void simpleObjectStatement();
    void complexObjectStatement();
    void moduleStatement();
    void procedureStatement();

    // clause handlers
    void pointClause(SimpleObject& object);
    void lineClause(SimpleObject& object);
    void noGenSimpleClause(SimpleObject& object);
    void childClause(ComplexObject& object);
    void noGenComplexClause(ComplexObject& object);

    template <typename Object, std::size_t N>
    void parseClauses(Object& object, const std::array<ClauseRule<Object>, N>& rules, std::string_view statement);

    std::string readWord(WordCase wordCase);
    std::int16_t readInteger(const char* message);
    double readReal(const char* message);
    [[noreturn]] void fail(int exitCode, std::string message) const;

    void echoSimple(const SimpleObject& object);
    void echoComplex(const ComplexObject& object);

    SourceLines& m_source;
    std::ostream& m_console;
    Echo m_echo;
    InStreamSink& m_inStream;
    Pass m_pass = Pass::First;
    std::optional<SourceReader> m_reader;
    /// Set the first time the input ends while a "+" seeks its line; kept over both passes.
    bool m_inputEndedInContinuation = false;
    SymbolTable m_symbols;
};

/// Parses a decimal 16-bit integer: optional sign and digits only.
std::optional<std::int16_t> parseInteger16(std::string_view word);
/// Parses a decimal real (optional sign, digits, fraction, exponent) that has
/// a six-byte form.
std::optional<double> parseReal(std::string_view word);

/// A real with two decimals and no leading blanks ("12.00"), its written
/// digits rounded at the hundredths with halves away from zero.
std::string formatFixed2(double value);
/// A real in the default exponent notation of the toolkit's console (" 1.0000000000E+00").
std::string formatExponent(double value);

}  // namespace orvex::objc
