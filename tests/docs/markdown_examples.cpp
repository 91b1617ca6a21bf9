// The small Markdown and C++ readers the document tests stand on: only as
// much of either syntax as the documents and the sources use.
#include "markdown_examples.h"

#include <cctype>
#include <sstream>

namespace orvex::docs {
namespace {

// Splits on '\n' and drops one trailing '\r' per line, so CRLF text reads like LF text; a final
// newline adds no empty line, and empty text gives no lines.
std::vector<std::string> splitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Runs of whitespace count as one break, so "a  b\n c" gives {"a", "b", "c"}.
std::vector<std::string> splitWords(const std::string& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

std::string trim(const std::string& text)
{
    // Only spaces and tabs are trimmed; an all-blank text gives "".
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The cells of a table row "| a | b |"; a "|" inside a code span is no border.
std::vector<std::string> tableCells(const std::string& line)
{
    std::vector<std::string> cells;
    const std::string row = trim(line);
    // A line that does not begin with "|" after trimming gives no cells, which messageRows takes
    // as the end of a table.
    if (row.size() < 2 || row.front() != '|') return cells;
    std::string cell;
    bool inCode = false;
    // Text after the last border is dropped, so "| a | b |" gives {"a", "b"} and a row without a
    // closing "|" loses its last cell.
    for (std::size_t i = 1; i < row.size(); ++i) {
        const char c = row[i];
        // The backtick stays in the cell text; only the border test looks at the flag.
        if (c == '`') inCode = !inCode;
        if (c == '|' && !inCode) {
            cells.push_back(trim(cell));
            cell.clear();
        } else {
            cell += c;
        }
    }
    return cells;
}

// The text of the first code span of a cell, exactly as written.
std::string firstCodeSpan(const std::string& cell)
{
    const auto open = cell.find('`');
    if (open == std::string::npos) return {};
    const auto close = cell.find('`', open + 1);
    if (close == std::string::npos) return {};
    return cell.substr(open + 1, close - open - 1);
}

}  // namespace

const std::string& FencedBlock::language() const
{
    // A static empty string, so the returned reference stays valid when there are no info words.
    static const std::string none;
    return info.empty() ? none : info.front();
}

std::string FencedBlock::setting(const std::string& key, const std::string& fallback) const
{
    // Starts at 1 so the language word is never taken as a setting; the first match wins, and the
    // "=" in the prefix keeps key "w" from matching "width=40".
    for (std::size_t i = 1; i < info.size(); ++i) {
        if (info[i].starts_with(key + "=")) return info[i].substr(key.size() + 1);
    }
    return fallback;
}

bool FencedBlock::hasWord(const std::string& word) const
{
    // Starts at 1, so the language word itself never counts as a plain word.
    for (std::size_t i = 1; i < info.size(); ++i) {
        if (info[i] == word) return true;
    }
    return false;
}

std::vector<FencedBlock> fencedBlocks(const std::string& markdown)
{
    std::vector<FencedBlock> blocks;
    const std::vector<std::string> lines = splitLines(markdown);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t indent = lines[i].find_first_not_of(' ');
        // An opening fence may be indented by spaces only; compare stops at the line's end, so
        // short lines just fail to match.
        if (indent == std::string::npos || lines[i].compare(indent, 3, "```") != 0) continue;
        FencedBlock block;
        // "```m3d width=40 still" gives info {"m3d", "width=40", "still"}.
        block.info = splitWords(lines[i].substr(indent + 3));
        block.line = static_cast<int>(i + 1);
        // Advances the outer index, so the outer ++i steps past the closing fence; an unclosed
        // fence takes every line to the end of the document.
        for (++i; i < lines.size(); ++i) {
            const std::size_t closeIndent = lines[i].find_first_not_of(' ');
            // Any "```" line closes the block, whatever its indentation or info.
            if (closeIndent != std::string::npos && lines[i].compare(closeIndent, 3, "```") == 0) break;
            // Content lines lose as much of the fence's indentation as they have.
            std::size_t drop = 0;
            while (drop < indent && drop < lines[i].size() && lines[i][drop] == ' ') ++drop;
            // With a fence indented 4, a line indented 2 loses 2 spaces and one indented 6 keeps
            // 2.
            block.text += lines[i].substr(drop) + "\n";
        }
        blocks.push_back(std::move(block));
    }
    return blocks;
}

std::vector<MessageRow> messageRows(const std::string& markdown)
{
    std::vector<MessageRow> rows;
    const std::vector<std::string> lines = splitLines(markdown);
    // -1 means the current line is not inside a message table with a "printed by" column.
    int programColumn = -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::vector<std::string> cells = tableCells(lines[i]);
        if (cells.empty()) {
            programColumn = -1;
            continue;
        }
        if (!cells.empty() && cells.front() == "message") {
            programColumn = -1;
            for (std::size_t c = 0; c < cells.size(); ++c) {
                // When several header cells read "printed by", the last one is used.
                if (cells[c] == "printed by") programColumn = static_cast<int>(c);
            }
            // The line after a header is skipped unread, whatever it holds.
            ++i;  // the delimiter row
            continue;
        }
        // Rows before any header, and rows too short to reach the column, are ignored.
        if (programColumn < 0 || static_cast<int>(cells.size()) <= programColumn) continue;
        MessageRow row;
        row.message = firstCodeSpan(cells.front());
        row.line = static_cast<int>(i + 1);
        std::string programs = cells[static_cast<std::size_t>(programColumn)];
        // Commas become blanks so "ork, orm" and "ork orm" both give {"ork", "orm"}.
        for (char& c : programs) {
            if (c == ',') c = ' ';
        }
        row.programs = splitWords(programs);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The lines that are prose: fenced blocks left out.
std::vector<std::string> proseLines(const std::string& markdown)
{
    std::vector<std::string> prose;
    bool inFence = false;
    for (const std::string& line : splitLines(markdown)) {
        const std::size_t indent = line.find_first_not_of(' ');
        // Every "```" line toggles the state and is itself left out, opening and closing fences
        // alike.
        if (indent != std::string::npos && line.compare(indent, 3, "```") == 0) {
            inFence = !inFence;
            continue;
        }
        if (!inFence) prose.push_back(line);
    }
    return prose;
}

std::vector<std::string> linkTargets(const std::string& markdown)
{
    std::vector<std::string> targets;
    for (const std::string& line : proseLines(markdown)) {
        bool inCode = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '`') inCode = !inCode;
            // A "](" inside a code span is skipped, since an odd count of backticks so far marks
            // code.
            if (inCode || line.compare(i, 2, "](") != 0) continue;
            // The target ends at the first ')', so "[a](x)" gives "x"; with no ')' the rest of the
            // line is skipped.
            const std::size_t close = line.find(')', i + 2);
            if (close == std::string::npos) break;
            targets.push_back(line.substr(i + 2, close - i - 2));
            i = close;
        }
    }
    return targets;
}

std::vector<std::string> headingAnchors(const std::string& markdown)
{
    std::vector<std::string> anchors;
    for (const std::string& line : proseLines(markdown)) {
        // Only lines whose first character is '#' count as headings.
        if (!line.starts_with("#")) continue;
        const std::size_t text = line.find_first_not_of('#');
        // The hashes must be followed by a space, so "#tag" gives no anchor.
        if (text == std::string::npos || line[text] != ' ') continue;
        std::string anchor;
        // Letters, digits, '-' and '_' are kept lowercased, each space becomes '-', anything else
        // is dropped: "## Run, then stop" gives "run-then-stop".
        for (char c : trim(line.substr(text))) {
            if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')
                anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            else if (c == ' ')
                anchor += '-';
        }
        anchors.push_back(anchor);
    }
    return anchors;
}

std::vector<std::string> literalPieces(const std::string& message)
{
    std::vector<std::string> pieces;
    std::string piece;
    for (std::size_t i = 0; i < message.size(); ++i) {
        const auto close = message.find('>', i);
        if (message[i] == '<' && close != std::string::npos && message.find(' ', i) > close) {
            if (!piece.empty()) pieces.push_back(piece);
            piece.clear();
            i = close;
        } else {
            piece += message[i];
        }
    }
    if (!piece.empty()) pieces.push_back(piece);
    return pieces;
}

std::vector<std::string> stringLiterals(const std::string& source)
{
    std::vector<std::string> literals;
    std::string current;
    bool joinable = false;  // only blanks since the end of the last literal
    for (std::size_t i = 0; i < source.size(); ++i) {
        const char c = source[i];
        // A comment leaves the join state alone, so literals split by a comment still join.
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '/') {
            i = source.find('\n', i);
            if (i == std::string::npos) break;
            continue;
        }
        if (c == '/' && i + 1 < source.size() && source[i + 1] == '*') {
            i = source.find("*/", i + 2);
            if (i == std::string::npos) break;
            ++i;
            continue;
        }
        if (c == '\'') {
            // A character literal: skip it, an escaped quote included.
            i = source.find('\'', i + (source.compare(i, 4, "'\\''") == 0 ? 3 : 2));
            if (i == std::string::npos) break;
            // A character literal ends any pending join, like other code.
            if (joinable) literals.push_back(current);
            joinable = false;
            current.clear();
            continue;
        }
        if (c != '"') {
            // Any non-blank character outside a literal closes the pending literal and starts a
            // fresh one.
            if (c != ' ' && c != '\n' && c != '\t' && c != '\r') {
                if (joinable) literals.push_back(current);
                joinable = false;
                current.clear();
            }
            continue;
        }
        for (++i; i < source.size() && source[i] != '"'; ++i) {
            if (source[i] != '\\' || i + 1 >= source.size()) {
                current += source[i];
                continue;
            }
            const char escaped = source[++i];
            current += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == '0' ? '\0' : escaped;
        }
        // current is not cleared here, so a next literal after only blanks appends: "ab" "cd"
        // gives "abcd".
        joinable = true;
    }
    // A literal still pending at the end of the source is kept.
    if (joinable) literals.push_back(current);
    return literals;
}

}  // namespace orvex::docs
