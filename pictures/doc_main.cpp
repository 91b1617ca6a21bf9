// Draws the documents' pictures and the desktop icons into a folder at build
// time; the script for the Windows look is read from a file whose object
// files lie in the current folder.
#include "doc_pictures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvex_doc_picture_maker OUTPUT-FOLDER LOOKS-SCRIPT\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::ifstream script(argv[2]);
    if (!script) {
        std::fprintf(stderr, "orvex_doc_picture_maker: cannot read %s\n", argv[2]);
        return 1;
    }
    std::vector<std::string> lines;
    for (std::string line; std::getline(script, line);) lines.push_back(line);

    std::error_code code;
    const std::string modelFolder = folder + "/models";
    std::filesystem::create_directories(modelFolder, code);
    std::string error;
    const std::vector<orvex::pictures::Picture> pictures =
        code ? std::vector<orvex::pictures::Picture>{}
             : orvex::pictures::drawDocumentPictures(modelFolder, lines, error);
    if (pictures.empty()) {
        std::fprintf(stderr, "orvex_doc_picture_maker: %s\n", code ? code.message().c_str() : error.c_str());
        return 1;
    }
    for (const orvex::pictures::Picture& picture : pictures) {
        if (!orvex::pictures::writePicture(folder + "/" + picture.name + ".png", picture, error)) {
            std::fprintf(stderr, "orvex_doc_picture_maker: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
