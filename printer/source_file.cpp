/*
 * Reads a download's source file whole into the pending job, names the cause when that read fails,
 * and derives the title a name is proposed from.
 */
#include "printer/source_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace printer {

bool LoadSourceFile(const std::string &path, DownloadJob &job) {
    // Emptied first, so each false return leaves no bytes from an earlier file in the job.
    job.SourceBuffer.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    try {
        job.SourceBuffer.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure &) {
        // A folder opens, but its first read throws.
        file.setstate(std::ios::badbit);
    }
    if (file.bad() || job.SourceBuffer.empty()) {
        job.SourceBuffer.clear();
        return false;
    }
    return true;
}

std::string SourceFileProblem(const std::string &path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    // Tested before `error`, so a missing path gets its own text; a path that passes every check
    // is reported as empty.
    if (status.type() == fs::file_type::not_found) return "there is no file " + path;
    if (error) return path + ": " + error.message();
    if (fs::is_directory(status)) return path + " is a folder";
    if (!std::ifstream(path, std::ios::binary)) return path + ": " + std::strerror(errno);
    return path + " is empty";
}

std::string FileTitle(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    // Only the last '/' and the last '.' count: "docs/my.font.ttf" gives "my.font", and ".cfg"
    // gives an empty title.
    const std::size_t dot = title.rfind('.');
    return dot == std::string::npos ? title : title.substr(0, dot);
}

}  // namespace printer
