// What the page works out from a script's text: the coloured spans of a line
// (as the IDE colours them) and where on its line an error points.
"use strict";

const ScriptText = (() => {
  const isBlank = (c) => c === " " || c === "\t";
  const isAxis = (c) => "xXyYzZ".includes(c);
  const isDigit = (c) => c >= "0" && c <= "9";
  const startsNumber = (line, i) => isDigit(line[i]) || (line[i] === "." && i + 1 < line.length && isDigit(line[i + 1]));

  // The command letters, by what directly follows the letter.
  const kOperands = [
    ["EelL", "word"], ["mrs", "axis"], ["MRS", "childAxis"], ["Oo", "switch"], ["PpGgZz#WwBbCcVv><", "none"],
  ];
  function operandOf(c) {
    for (const [letters, operand] of kOperands) if (letters.includes(c)) return operand;
    return null;
  }

  /// The coloured spans of one line: {start, length, kind} with kind
  /// "command", "number" or "comment". Axis letters, the words of E, l and L
  /// and the switch of O are operands, never commands.
  function spans(line) {
    const out = [];
    const n = line.length;
    let i = 0;
    let childAxisPending = false;
    while (i < n) {
      const c = line[i];
      if (isBlank(c)) {
        ++i;
      } else if (c === "\\") {
        out.push({ start: i, length: n - i, kind: "comment" });
        break;
      } else if (startsNumber(line, i)) {
        const start = i;
        while (i < n && (isDigit(line[i]) || line[i] === ".")) ++i;
        out.push({ start, length: i - start, kind: "number" });
        if (childAxisPending) {
          let j = i;
          while (j < n && isBlank(line[j])) ++j;
          if (j < n && isAxis(line[j])) i = j + 1;
          childAxisPending = false;
        }
      } else {
        const operand = operandOf(c);
        if (operand) out.push({ start: i, length: 1, kind: "command" });
        childAxisPending = operand === "childAxis";
        ++i;
        if (operand === "word") {
          while (i < n && isBlank(line[i])) ++i;
          while (i < n && !isBlank(line[i]) && line[i] !== "\\") ++i;
        } else if ((operand === "axis" || operand === "switch") && i < n) {
          ++i;
        }
      }
    }
    return out;
  }

  // The error kinds as the interpreter numbers them.
  const kInvalidObject = 0, kCanNotLoad = 1, kBadAxis = 2, kUnmatchedLoop = 3, kExpectedCharacter = 4;

  /// The 1-based column an error of the given kind and message points at in
  /// its line: the file name that could not be loaded, the bad axis letter,
  /// the "<" without a loop, the G whose comma is missing, the first command
  /// that needs an object; 1 when nothing better is found.
  function errorColumn(kind, message, line) {
    const commands = spans(line).filter((s) => s.kind === "command").map((s) => s.start);
    const firstCommand = (letters) => {
      for (const at of commands) if (letters.includes(line[at])) return at + 1;
      return 0;
    };
    let column = 0;
    if (kind === kCanNotLoad) {
      const name = message.replace(/^Can not load /, "");
      column = name ? line.indexOf(name) + 1 : 0;
    } else if (kind === kBadAxis) {
      const axis = message.slice(-1);
      for (const at of commands) {
        if (!"mrsMRS".includes(line[at])) continue;
        let j = at + 1;
        if ("MRS".includes(line[at])) {
          while (j < line.length && (isBlank(line[j]) || isDigit(line[j]) || line[j] === ".")) ++j;
        }
        if (line[j] === axis) { column = j + 1; break; }
      }
    } else if (kind === kUnmatchedLoop) {
      column = firstCommand("<");
    } else if (kind === kExpectedCharacter) {
      column = firstCommand("Gg");
    } else if (kind === kInvalidObject) {
      column = firstCommand("PpmrsMRSGgZz");
    }
    return column > 0 ? column : 1;
  }

  return { spans, errorColumn };
})();

if (typeof module !== "undefined") module.exports = ScriptText;
