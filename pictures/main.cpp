// Draws the programs' pictures and icons into a folder at build time.
#include "pictures.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: orvex_picture_maker OUTPUT-FOLDER\n");
        return 2;
    }
    std::string error;
    if (!orvex::pictures::writeAllPictures(argv[1], error)) {
        std::fprintf(stderr, "orvex_picture_maker: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
