// Small object files written for tests: a line as a simple object and two
// lines as a complex object.
#pragma once

#include "orvex/real6_stream.h"
#include "platform/dos/dos_file.h"

#include <initializer_list>
#include <string>

namespace orvex::macro::test {

inline void writeReals(const std::string& path, std::initializer_list<double> values)
{
    Real6Writer writer;
    for (double value : values) writer.write(value);
    dos::writeWholeFile(path, writer.bytes());
}

/// line.3d2: one line from (-100, 0, 0) to (100, 50, 0).
inline void writeLineObject(const std::string& path) { writeReals(path, {2, -100, 0, 0, 100, 50, 0, 1, 1, 2}); }

/// pair.3ds: two children, a horizontal and a vertical line.
inline void writePairObject(const std::string& path)
{
    writeReals(path, {2,                                         //
                      2, -100, 0,    0,  100, 0,   0,  1, 1, 2,  //
                      2, 0,    -100, 40, 0,   100, 40, 1, 1, 2});
}

}  // namespace orvex::macro::test
