// A scanner good enough for the declarations the rewrite looks for: it
// knows comments, strings and words, and the nesting of object types.
#include "source_rewrite.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <map>

namespace orvex::pascal {

namespace {

enum class TokenKind { Word, String, Comment, Symbol };

struct Token {
    TokenKind kind;
    std::size_t begin;
    std::size_t end;
    std::string lower;  ///< the word in lower case; the character of a symbol
};

bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_'; }
bool isWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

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
            const std::size_t end = std::min(source.find('\n', i), n);
            tokens.push_back({TokenKind::Comment, i, end, {}});
            i = end;
        } else if (c == '\'') {
            std::size_t end = i + 1;
            while (end < n) {
                if (source[end] == '\'' && (end + 1 >= n || source[end + 1] != '\'')) break;
                end += source[end] == '\'' ? 2 : 1;
            }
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
    const std::string text = lowered(comment);
    std::size_t i = 0;
    if (text.rfind("{$r", 0) == 0) {
        i = 3;
    } else {
        return false;
    }
    if (text.compare(i - 1, 8, "resource") == 0) i += 7;
    if (i >= text.size() || std::isspace(static_cast<unsigned char>(text[i])) == 0) return false;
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

bool isWindowUnit(const std::string& unit)
{
    return unit == "owindows" || unit == "odialogs" || unit == "winprocs" || unit == "wintypes";
}

// One pass over the words of a source, collecting the edits.
class Rewriter {
public:
    explicit Rewriter(std::string_view source) : m_source(source), m_tokens(scan(source))
    {
        for (const Token& token : m_tokens) {
            if (token.kind != TokenKind::Comment)
                m_words.push_back(&token);
            else if (isOrvexResourceDirective(textOf(token)))
                m_edits.push_back({token.begin + 1, 1, " "});
        }
    }

    SourceRewrite run()
    {
        for (std::size_t k = 0; k < m_words.size(); ++k) {
            const std::string& word = m_words[k]->lower;
            if (m_words[k]->kind != TokenKind::Word) continue;
            if (word == "uses")
                noteUnits(k);
            else if (m_current == kNone && word == "obj")
                m_slotsFrom == kNone ? readObjectSlots(k) : readSlotUse(k);
            else if (m_current != kNone)
                readMember(k);
            else if (word == "object" && k >= 2 && m_words[k - 1]->lower == "=" &&
                     m_words[k - 2]->kind == TokenKind::Word)
                openObject(k);
            else if (isMethodKeyword(word) && k + 3 < m_words.size() && m_words[k + 2]->lower == ".")
                placeDispatchBody(k);
        }
        return finish();
    }

private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::string_view textOf(const Token& token) const { return m_source.substr(token.begin, token.end - token.begin); }
    std::string wordAt(std::size_t k) const { return std::string(textOf(*m_words[k])); }

    void noteUnits(std::size_t k)
    {
        for (std::size_t u = k + 1; u < m_words.size() && m_words[u]->lower != ";"; ++u) {
            m_result.windowsFlavour = m_result.windowsFlavour || isWindowUnit(m_words[u]->lower);
            if (m_words[u]->lower == "rtobj") m_rtObjEnd = m_words[u]->end;
            if (m_words[u]->lower == "rtslots") m_rtSlotsUsed = true;
        }
    }

    // "obj : array [ 1 .. 9 ] of baseObjectPtr;" as ork declares its slots,
    // in any spacing and letter case, on one line: the type becomes
    // orvObjectSlots, padded with blanks to the length it replaces.
    void readObjectSlots(std::size_t k)
    {
        static const char* const kDeclaration[] = {
            "obj", ":", "array", "[", "1", ".", ".", "9", "]", "of", "baseobjectptr", ";"};
        constexpr std::size_t kLength = std::size(kDeclaration);
        if (k + kLength > m_words.size() || m_slotsFrom != kNone) return;
        for (std::size_t w = 0; w < kLength; ++w)
            if (m_words[k + w]->lower != kDeclaration[w]) return;
        m_slotsFrom = m_words[k + 2]->begin;
        m_slotsTo = m_words[k + kLength - 2]->end;
    }

    // The slots stop the program when an empty one is read, which is right
    // only where every read goes through the object: "obj[N]^", "obj[N])^"
    // (a type cast) and "obj[N] :=". A program that does anything else
    // with a slot (compares it with nil, disposes of it) keeps the array.
    void readSlotUse(std::size_t k)
    {
        const auto is = [&](std::size_t w, const char* text) {
            return k + w < m_words.size() && m_words[k + w]->lower == text;
        };
        const bool indexed = is(1, "[") && k + 3 < m_words.size() && is(3, "]");
        if (!indexed || !(is(4, "^") || (is(4, ":") && is(5, "=")) || (is(4, ")") && is(5, "^"))))
            m_slotsUsedOtherwise = true;
    }

    // The slots are named only in a program that takes baseObjectPtr from
    // rtObj, where rtSlots can join it.
    void nameObjectSlots()
    {
        if (m_slotsFrom == kNone || m_rtObjEnd == kNone || m_rtSlotsUsed || m_slotsUsedOtherwise) return;
        const std::string_view written = m_source.substr(m_slotsFrom, m_slotsTo - m_slotsFrom);
        // Across lines the name might not fit before the first line end.
        if (written.find_first_of("\r\n") != std::string_view::npos) return;
        std::string type(written.size(), ' ');
        const std::string_view name = "orvObjectSlots";
        type.replace(0, name.size(), name);
        m_edits.push_back({m_slotsFrom, m_slotsTo - m_slotsFrom, type});
        m_edits.push_back({m_rtObjEnd, 0, ", rtSlots"});
        m_result.namedSlots = true;
    }

    void openObject(std::size_t k)
    {
        m_objects.push_back({wordAt(k - 2), {}, 0, false});
        m_current = m_objects.size() - 1;
        m_depth = 1;
        m_lastMethod.clear();
    }

    // A member of the object type being declared, or the end of it.
    void readMember(std::size_t k)
    {
        const std::string& word = m_words[k]->lower;
        if (word == "record" || word == "object") {
            ++m_depth;
        } else if (word == "end") {
            if (--m_depth == 0) m_current = kNone;
        } else if (m_depth == 1 && isMethodKeyword(word) && k + 1 < m_words.size()) {
            m_lastMethod = wordAt(k + 1);
        } else if (m_depth == 1 && word == "virtual") {
            readVirtual(k);
        }
    }

    // "virtual EXPRESSION;" numbers the method: the expression is blanked
    // out and kept for the dispatcher, on one line however it was written.
    void readVirtual(std::size_t k)
    {
        std::size_t end = k + 1;
        while (end < m_words.size() && m_words[end]->lower != ";") ++end;
        if (end == k + 1 || end >= m_words.size()) return;
        std::string index;
        for (std::size_t w = k + 1; w < end; ++w) index += (index.empty() ? "" : " ") + wordAt(w);
        ObjectType& object = m_objects[m_current];
        object.methods.push_back({m_lastMethod, index});
        object.declarationPoint = m_words[end]->end;
        const std::size_t from = m_words[k + 1]->begin;
        const std::size_t to = m_words[end - 1]->end;
        std::string blanks(m_source.substr(from, to - from));
        std::ranges::replace_if(
            blanks, [](char c) { return c != '\n' && c != '\r'; }, ' ');
        m_edits.push_back({from, to - from, blanks});
    }

    // A method's implementation: the first of a type with numbered methods
    // receives the dispatch method just before it.
    void placeDispatchBody(std::size_t k)
    {
        const std::string& owner = m_words[k + 1]->lower;
        for (ObjectType& object : m_objects) {
            if (object.methods.empty() || object.bodyPlaced || lowered(object.name) != owner) continue;
            std::string body =
                "procedure " + object.name + ".orvDispatch(id : longint; var msg : TMessage); begin case id of ";
            for (const NumberedMethod& method : object.methods) body += method.index + " : " + method.name + "(msg); ";
            body += "else inherited orvDispatch(id, msg); end; end; ";
            m_edits.push_back({m_words[k]->begin, 0, body});
            object.bodyPlaced = true;
        }
    }

    SourceRewrite finish()
    {
        nameObjectSlots();
        for (const ObjectType& object : m_objects) {
            if (object.methods.empty()) continue;
            if (!object.bodyPlaced) {
                m_result.error =
                    object.name + " has numbered methods, but none of its methods is implemented in the program";
                return m_result;
            }
            m_edits.push_back(
                {object.declarationPoint, 0, " procedure orvDispatch(id : longint; var msg : TMessage); virtual;"});
            m_result.dispatchers.push_back(object.name);
        }
        // From the end, so that earlier positions stay valid; insertions at
        // one place keep their order.
        std::ranges::stable_sort(m_edits, [](const Edit& a, const Edit& b) { return a.position > b.position; });
        m_result.text = std::string(m_source);
        for (const Edit& edit : m_edits) m_result.text.replace(edit.position, edit.erase, edit.insert);
        return m_result;
    }

    std::string_view m_source;
    std::vector<Token> m_tokens;
    std::vector<const Token*> m_words;  ///< every token but comments
    std::vector<Edit> m_edits;
    std::vector<ObjectType> m_objects;
    std::size_t m_current = kNone;  ///< the object type being declared
    int m_depth = 0;
    std::string m_lastMethod;
    std::size_t m_rtObjEnd = kNone;  ///< behind "rtObj" in the uses clause
    bool m_rtSlotsUsed = false;
    std::size_t m_slotsFrom = kNone;  ///< the slots' type, from "array" to "baseObjectPtr"
    std::size_t m_slotsTo = kNone;
    bool m_slotsUsedOtherwise = false;
    SourceRewrite m_result;
};

}  // namespace

SourceRewrite rewritePascalSource(std::string_view source) { return Rewriter(source).run(); }

}  // namespace orvex::pascal
