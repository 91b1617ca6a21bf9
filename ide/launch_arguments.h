// What ormi makes of the names on its command line: a desktop launcher
// passes file:// URIs, a shell passes paths.
#pragma once

#include <QString>

namespace orvex::ide {

/// The file a command-line argument names. A "file://" URI (any letter case
/// in the scheme, percent-escapes decoded, "localhost" or no host) gives its
/// local path; anything else is a path as it is, so that a file whose name
/// begins with "file:" in the current folder stays that file.
QString documentNameOf(const QString& argument);

}  // namespace orvex::ide
