// orfpc's helper: rewrites a program's source into the scratch folder.
//
//   orfpc-rewrite SOURCE TARGET
//
// Writes "windows" on standard output when the program uses the window
// units. Exit codes: 0 written, 1 usage, unreadable source, unwritable
// target, or a source that cannot be rewritten.
#include "source_rewrite.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cout << "Usage: orfpc-rewrite SOURCE TARGET\n";
        return 1;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream source;
    source << in.rdbuf();
    if (!in) {
        std::cout << "orfpc: cannot read " << argv[1] << "\n";
        return 1;
    }
    const orvex::pascal::SourceRewrite rewrite = orvex::pascal::rewritePascalSource(source.str());
    if (!rewrite.error.empty()) {
        std::cout << "orfpc: " << argv[1] << ": " << rewrite.error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << rewrite.text;
    out.close();
    if (!out) {
        std::cout << "orfpc: cannot write " << argv[2] << "\n";
        return 1;
    }
    if (rewrite.windowsFlavour) std::cout << "windows\n";
    return 0;
}
