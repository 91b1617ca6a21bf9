// "Compile objects": the object files of a source written beside it as orx,
// run in the source's folder, writes them, and the report orx would print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orvex::ide::objects {

struct CompileReport {
    /// orx's exit code for the same source.
    int exitCode = 0;
    /// What orx would print on its console for the same source.
    std::string text;
    /// The full paths of the files written, in the order they were written.
    std::vector<std::string> written;
};

/// Compiles text (the bytes of the source file sourcePath names, saved or
/// not) and writes its ".3d2" and ".3ds" files, and the in-stream file of
/// MODULE statements, into the folder of sourcePath, each through a temporary
/// file and a rename. A source the parse refuses writes nothing; after a
/// generator error the files written before it stay, as with orx.
CompileReport compileObjectFiles(std::string_view text, const std::string& sourcePath);

}  // namespace orvex::ide::objects
