// The text file that receives the in-stream lines of MODULE statements,
// created on the first line so that a source without modules leaves no file.
// It is written beside its old version and put in its place only when the
// parse has succeeded: a failed run leaves the file as it was.
#pragma once

#include "object_parser.h"
#include "platform/dos/replacing_file.h"

#include <functional>
#include <string>

namespace orvex::objc {

class InStreamFile : public InStreamSink {
public:
    /// isKept names files that must not be replaced (the source being
    /// compiled): the name is then refused as a file that cannot be written.
    explicit InStreamFile(std::string name, std::function<bool(const std::string& name)> isKept = {})
        : m_name(std::move(name)), m_isKept(std::move(isKept))
    {
    }

    /// Lines end with CR LF like every text file the toolkit generates.
    bool writeLine(const std::string& line) override;
    std::string name() const override { return m_name; }

    /// Puts the lines written in place of the old file; true when there
    /// were none or they are in place. Without this call nothing changes.
    bool commit();

private:
    std::string m_name;
    std::function<bool(const std::string& name)> m_isKept;
    dos::ReplacingFile m_file;
    bool m_opened = false;
    bool m_failed = false;
};

}  // namespace orvex::objc
