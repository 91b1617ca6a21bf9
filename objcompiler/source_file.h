// An object source read from its file once per pass, so that memory stays the
// same whatever the size of the source.
#pragma once

#include "source_reader.h"

#include "platform/dos/text_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace orvex::objc {

/// Source lines are cut at this many characters.
inline constexpr std::size_t kMaxSourceLineLength = 255;

class SourceFile : public SourceLines {
public:
    /// Called once for each line longer than kMaxSourceLineLength, with its 1-based number.
    using CutLineNotice = std::function<void(std::int64_t lineNumber)>;

    /// Opens name (DOS name lookup). Input that cannot be read twice (a pipe)
    /// is first copied to a temporary file that goes with the object.
    SourceFile(const std::string& name, CutLineNotice onCutLine);

    /// 0, or the code of the failed open.
    dos::IoResult openResult() const { return m_openResult; }
    /// 0, or the code of the first failed read since the file opened.
    dos::IoResult readResult() const { return m_readResult; }

    /// Whether replacing name would replace this source (never for a source
    /// read from a pipe, which is read from a copy).
    bool isReplacedBy(const std::string& name) const;

    void restart() override;
    bool next(std::string& line) override;

private:
    bool spoolToTemporaryFile();

    dos::FileHandle m_file;
    dos::IoResult m_openResult = dos::kIoOk;
    dos::IoResult m_readResult = dos::kIoOk;
    std::optional<dos::TextLineReader> m_reader;
    CutLineNotice m_onCutLine;
    std::int64_t m_lineNumber = 0;
    /// Lines up to this one have been read by an earlier pass and told already.
    std::int64_t m_linesSeen = 0;
};

}  // namespace orvex::objc
