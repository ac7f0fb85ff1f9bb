#include "printer/source_file.h"

#include <fstream>
#include <iterator>

namespace printing {

bool LoadSourceFile(const std::string &path, DownloadJob &job) {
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

std::string FileTitle(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    std::string title = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = title.rfind('.');
    return dot == std::string::npos ? title : title.substr(0, dot);
}

}  // namespace printing
