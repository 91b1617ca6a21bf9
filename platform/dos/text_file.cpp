// Text files read the way the animator and the object compiler read them.
#include "text_file.h"

#include "dos_path.h"

#include <cerrno>
#include <sys/stat.h>

namespace orvex::dos {

void FileCloser::operator()(std::FILE* file) const { std::fclose(file); }

FileHandle openTextFile(const std::string& name, IoResult& result)
{
    const ResolvedPath resolved = resolveExisting(name);
    result = resolved.result;
    if (result != kIoOk) return nullptr;
    FileHandle file(std::fopen(resolved.path.c_str(), "rb"));
    if (!file) {
        result = ioResultFromErrno(errno, IoDirection::Read);
        return nullptr;
    }
    struct stat status {};
    if (fstat(fileno(file.get()), &status) == 0 && S_ISDIR(status.st_mode)) {
        result = ioResultFromErrno(EISDIR, IoDirection::Read);
        return nullptr;
    }
    return file;
}

IoResult forEachTextLine(const std::string& name, std::size_t maxLength,
                         const std::function<bool(std::string& line)>& onLine)
{
    IoResult result = kIoOk;
    const FileHandle file = openTextFile(name, result);
    if (!file) return result;
    std::string line;
    bool lineOpen = false;
    bool readOn = true;
    const auto finishLine = [&] {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > maxLength) line.resize(maxLength);
        readOn = onLine(line);
        line.clear();
        lineOpen = false;
    };
    int c = 0;
    while (readOn && (c = std::getc(file.get())) != EOF) {
        if (c == '\n') {
            finishLine();
            continue;
        }
        lineOpen = true;
        // One character beyond the cut is kept so that a CR right at the cut is still seen.
        if (line.size() <= maxLength) line.push_back(static_cast<char>(c));
    }
    if (std::ferror(file.get())) return ioResultFromErrno(errno, IoDirection::Read);
    if (readOn && lineOpen) finishLine();
    return kIoOk;
}

TextLines readTextLines(const std::string& name, std::size_t maxLines, std::size_t maxLength)
{
    TextLines text;
    text.result = forEachTextLine(name, maxLength, [&](std::string& line) {
        if (text.lines.size() >= maxLines) return false;
        text.lines.push_back(std::move(line));
        return text.lines.size() < maxLines;
    });
    if (text.result != kIoOk) text.lines.clear();
    return text;
}

}  // namespace orvex::dos
