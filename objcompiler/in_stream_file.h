// The text file that receives the in-stream lines of MODULE statements,
// created on the first line so that a source without modules leaves no file.
#pragma once

#include "object_parser.h"

#include <fstream>
#include <string>

namespace orvex::objc {

class InStreamFile : public InStreamSink {
public:
    explicit InStreamFile(std::string name) : m_name(std::move(name)) {}

    /// Lines end with CR LF like every text file the toolkit generates.
    bool writeLine(const std::string& line) override;
    std::string name() const override { return m_name; }

private:
    std::string m_name;
    std::ofstream m_file;
    bool m_failed = false;
};

}  // namespace orvex::objc
