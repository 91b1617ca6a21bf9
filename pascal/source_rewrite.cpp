// A scanner good enough for the declarations the rewrite looks for: it
// knows comments, strings and words, and the nesting of object types.
#include "source_rewrite.h"

#include <algorithm>
#include <cctype>
#include <map>

namespace orvex::pascal {

namespace {

// Comments are kept as tokens so that the resource directive can be found; the rewrite drops them
// before looking at declarations.
enum class TokenKind { Word, String, Comment, Symbol };

// begin and end are byte offsets into the source, with end one past the last character. lower is
// empty for comments and strings, and a number keeps its digits as written.
struct Token {
    TokenKind kind;
    std::size_t begin;
    std::size_t end;
    std::string lower;  ///< the word in lower case; the character of a symbol
};

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool isWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Each character goes through unsigned char so that bytes above 127 reach tolower as valid values.
std::string lowered(std::string_view text)
{
    std::string result(text);
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return result;
}

// Every token, comments included; an unterminated comment or string runs to
// the end of the source.
std::vector<Token> scan(std::string_view source)
{
    std::vector<Token> tokens;
    std::size_t i = 0;
    const std::size_t n = source.size();
    // A missing terminator (npos) becomes the source's end. This is how an unterminated comment or
    // string swallows the rest.
    auto endOf = [&](std::size_t found, std::size_t length) {
        return found == std::string_view::npos ? n : found + length;
    };
    while (i < n) {
        const char c = source[i];
        if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++i;
        } else if (c == '{') {
            const std::size_t end = endOf(source.find('}', i + 1), 1);
            tokens.push_back({TokenKind::Comment, i, end, {}});
            i = end;
        } else if (c == '(' && i + 1 < n && source[i + 1] == '*') {
            const std::size_t end = endOf(source.find("*)", i + 2), 2);
            tokens.push_back({TokenKind::Comment, i, end, {}});
            i = end;
        } else if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            // The line comment stops before its newline. When no newline follows, min turns npos
            // into n.
            const std::size_t end = std::min(source.find('\n', i), n);
            tokens.push_back({TokenKind::Comment, i, end, {}});
            i = end;
        } else if (c == '\'') {
            std::size_t end = i + 1;
            while (end < n) {
                // A doubled quote is an escaped quote inside the string, so it is stepped over two
                // at a time. Only a lone quote ends the loop: 'it''s' ends at the quote after s.
                if (source[end] == '\'' && (end + 1 >= n || source[end + 1] != '\'')) break;
                end += source[end] == '\'' ? 2 : 1;
            }
            // The token includes the closing quote; an unterminated string is clamped to n.
            end = std::min(end + 1, n);
            tokens.push_back({TokenKind::String, i, end, {}});
            i = end;
        } else if (isWordStart(c)) {
            std::size_t end = i + 1;
            while (end < n && isWordPart(source[end])) ++end;
            tokens.push_back({TokenKind::Word, i, end, lowered(source.substr(i, end - i))});
            i = end;
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            std::size_t end = i + 1;
            while (end < n && isWordPart(source[end])) ++end;
            tokens.push_back({TokenKind::Symbol, i, end, std::string(source.substr(i, end - i))});
            i = end;
        } else {
            tokens.push_back({TokenKind::Symbol, i, i + 1, std::string(1, c)});
            ++i;
        }
    }
    return tokens;
}

// "{$R ORVEX.RES}" in any letter case, the name quoted or not.
bool isOrvexResourceDirective(std::string_view comment)
{
    // The comparison is done on a lowered copy, so "{$R Orvex.Res}" matches too.
    const std::string text = lowered(comment);
    std::size_t i = 0;
    if (text.rfind("{$r", 0) == 0) {
        i = 3;
    } else {
        return false;
    }
    // The long form "{$resource": the 8 characters from index 2 spell "resource", and i moves from
    // 3 to 10.
    if (text.compare(i - 1, 8, "resource") == 0) i += 7;
    // Whitespace must follow the directive name, so "{$rx ...}" or "{$r-}" are rejected here.
    // Example: "{$r orvex.res}" has a space at index 3.
    if (i >= text.size() || std::isspace(static_cast<unsigned char>(text[i])) == 0) return false;
    // The closing brace is dropped before the name is trimmed and unquoted.
    std::string name = text.substr(i, text.size() - i - (text.back() == '}' ? 1 : 0));
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    while (!name.empty() && blank(name.front())) name.erase(name.begin());
    while (!name.empty() && blank(name.back())) name.pop_back();
    if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') name = name.substr(1, name.size() - 2);
    return name == "orvex.res";
}

bool isMethodKeyword(const std::string& word)
{
    return word == "procedure" || word == "function" || word == "constructor" || word == "destructor";
}

struct NumberedMethod {
    std::string name;
    std::string index;  ///< the number's expression as written
};

struct ObjectType {
    std::string name;
    std::vector<NumberedMethod> methods;
    std::size_t declarationPoint = 0;  ///< after the last numbered method's ";"
    bool bodyPlaced = false;
};

struct Edit {
    std::size_t position;
    std::size_t erase;
    std::string insert;
};

}  // namespace

// It works in two passes: it collects edits while reading the tokens, then applies them to a copy
// from the end.
SourceRewrite rewritePascalSource(std::string_view source)
{
    SourceRewrite result;
    const std::vector<Token> tokens = scan(source);
    std::vector<Edit> edits;
    std::vector<ObjectType> objects;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // An index into objects, not a pointer, because objects grows while the loop runs. depth
    // counts nested record/object levels so that an inner "end" does not close the type.
    std::size_t current = kNone;  // the object type being declared
    int depth = 0;
    std::string lastMethod;

    // The significant tokens, comments handled on the way.
    std::vector<const Token*> words;
    for (const Token& token : tokens) {
        if (token.kind != TokenKind::Comment) {
            words.push_back(&token);
        } else if (isOrvexResourceDirective(source.substr(token.begin, token.end - token.begin))) {
            // Replacing the "$" with a space turns the directive into an ordinary comment without
            // moving any column.
            edits.push_back({token.begin + 1, 1, " "});
        }
    }
    auto text = [&](const Token* token) { return std::string(source.substr(token->begin, token->end - token->begin)); };

    for (std::size_t k = 0; k < words.size(); ++k) {
        const Token& token = *words[k];
        if (token.kind != TokenKind::Word) continue;
        if (token.lower == "uses") {
            // The unit list runs to the next ";". Strings have an empty lower, so they can never
            // match a unit name.
            for (std::size_t u = k + 1; u < words.size() && words[u]->lower != ";"; ++u) {
                const std::string& unit = words[u]->lower;
                if (unit == "owindows" || unit == "odialogs" || unit == "winprocs" || unit == "wintypes")
                    result.windowsFlavour = true;
            }
            continue;
        }
        if (current == kNone) {
            // "Name = object" starts a type; text keeps the name's letter case for the generated
            // code.
            if (token.lower == "object" && k >= 2 && words[k - 1]->lower == "=" &&
                words[k - 2]->kind == TokenKind::Word) {
                objects.push_back({text(words[k - 2]), {}, 0, false});
                current = objects.size() - 1;
                depth = 1;
                lastMethod.clear();
                continue;
            }
            // A method's implementation: the first of a type with numbered
            // methods receives the dispatch method just before it.
            if (isMethodKeyword(token.lower) && k + 3 < words.size() && words[k + 2]->lower == ".") {
                const std::string owner = words[k + 1]->lower;
                for (ObjectType& object : objects) {
                    // Each type with numbered methods gets one dispatcher, placed before its first
                    // implemented method.
                    if (object.methods.empty() || object.bodyPlaced || lowered(object.name) != owner) continue;
                    std::string body = "procedure " + object.name +
                                       ".orvDispatch(id : longint; var msg : TMessage); begin case id of ";
                    for (const NumberedMethod& method : object.methods)
                        body += method.index + " : " + method.name + "(msg); ";
                    body += "else inherited orvDispatch(id, msg); end; end; ";
                    // The insertion erases nothing and goes on the method's own line, so only that
                    // line's columns shift.
                    edits.push_back({token.begin, 0, body});
                    object.bodyPlaced = true;
                }
            }
            continue;
        }
        if (token.lower == "record" || token.lower == "object") {
            ++depth;
        } else if (token.lower == "end") {
            // The "end" that brings depth back to 0 closes the type; the type's own "object"
            // counted as depth 1.
            if (--depth == 0) current = kNone;
        } else if (depth == 1 && isMethodKeyword(token.lower) && k + 1 < words.size()) {
            // The word after the keyword is the method's name, which a later "virtual" at this
            // depth takes as its own.
            lastMethod = text(words[k + 1]);
        } else if (depth == 1 && token.lower == "virtual") {
            std::size_t end = k + 1;
            while (end < words.size() && words[end]->lower != ";") ++end;
            // A bare "virtual;" has no number and is left alone, as is a "virtual" with no ";"
            // after it.
            if (end == k + 1 || end >= words.size()) continue;
            const std::size_t from = words[k + 1]->begin;
            const std::size_t to = words[end - 1]->end;
            ObjectType& object = objects[current];
            // The number goes into the dispatcher on one line, however it was written.
            std::string index;
            // The expression's tokens are joined with single spaces, so "cm_first\n + cm_quit"
            // becomes "cm_first + cm_quit".
            for (std::size_t w = k + 1; w < end; ++w) index += (index.empty() ? "" : " ") + text(words[w]);
            object.methods.push_back({lastMethod, index});
            object.declarationPoint = words[end]->end;
            // Only the number's own text is blanked, and newlines survive, so line numbers and the
            // columns after it hold.
            std::string blanks(source.substr(from, to - from));
            std::ranges::replace_if(
                blanks, [](char c) { return c != '\n' && c != '\r'; }, ' ');
            edits.push_back({from, to - from, blanks});
        }
    }

    for (const ObjectType& object : objects) {
        if (object.methods.empty()) continue;
        if (!object.bodyPlaced) {
            // Without an implemented method there is nowhere to put the dispatcher, so the rewrite
            // stops with an error and leaves text empty.
            result.error = object.name + " has numbered methods, but none of its methods is implemented in the program";
            return result;
        }
        // The declaration goes right after the last numbered method's ";" on that line.
        edits.push_back(
            {object.declarationPoint, 0, " procedure orvDispatch(id : longint; var msg : TMessage); virtual;"});
        result.dispatchers.push_back(object.name);
    }

    // From the end, so that earlier positions stay valid; insertions at one
    // place keep their order.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.position > b.position; });
    result.text = std::string(source);
    // Each edit lands beyond the positions still to come, so the offsets that the tokens recorded
    // stay exact.
    for (const Edit& edit : edits) result.text.replace(edit.position, edit.erase, edit.insert);
    return result;
}

}  // namespace orvex::pascal
