// Reads the parts of the user documents that tests check: fenced code blocks
// with their info words, and the rows of message tables.
#pragma once

#include <string>
#include <vector>

namespace orvex::docs {

/// A fenced block: the words of its info string (the first is the language,
/// the rest "key=value" settings or plain words) and its text, every line
/// ending with "\n", the fence's indentation removed.
struct FencedBlock {
    std::vector<std::string> info;
    std::string text;
    int line = 0;  ///< line of the opening fence, from 1

    const std::string& language() const;
    /// The value of a "key=value" info word, or fallback.
    std::string setting(const std::string& key, const std::string& fallback) const;
    /// Whether a plain info word (no "=") is present.
    bool hasWord(const std::string& word) const;
};

std::vector<FencedBlock> fencedBlocks(const std::string& markdown);

/// A row of a table whose header begins with "message" and holds a
/// "printed by" column: the first cell's code span and the named programs.
struct MessageRow {
    std::string message;
    std::vector<std::string> programs;
    int line = 0;
};

std::vector<MessageRow> messageRows(const std::string& markdown);

/// The targets of the inline links "[text](target)" outside code.
std::vector<std::string> linkTargets(const std::string& markdown);

/// The anchors the headings of a document give, as links write them:
/// "## How ork reads a script" gives "how-ork-reads-a-script".
std::vector<std::string> headingAnchors(const std::string& markdown);

/// The literal pieces of a message written with placeholders: "Can not load
/// <file>" gives {"Can not load "}.
std::vector<std::string> literalPieces(const std::string& message);

/// The texts of the C++ string literals in source, escapes resolved and
/// adjacent literals joined.
std::vector<std::string> stringLiterals(const std::string& source);

}  // namespace orvex::docs
