// The text file that receives the in-stream lines of MODULE statements,
// created on the first line so that a source without modules leaves no file.
// It is written beside its old version and put in its place only when the
// parse has succeeded: a failed run leaves the file as it was.
#pragma once

#include "object_parser.h"
#include "source_file.h"
#include "platform/dos/replacing_file.h"

#include <string>

namespace orvex::objc {

class InStreamFile : public InStreamSink {
public:
    /// source is the file being compiled; a name that would replace it is
    /// refused as a file that cannot be written. It outlives this object.
    InStreamFile(std::string name, const SourceFile& source) : m_name(std::move(name)), m_source(source) {}

    /// Lines end with CR LF like every text file the toolkit generates.
    bool writeLine(const std::string& line) override;
    std::string name() const override { return m_name; }

    /// Puts the lines written in place of the old file; true when there
    /// were none or they are in place. Without this call nothing changes.
    bool commit();

private:
    std::string m_name;
    const SourceFile& m_source;
    dos::ReplacingFile m_file;
    bool m_opened = false;
    bool m_failed = false;
};

}  // namespace orvex::objc
