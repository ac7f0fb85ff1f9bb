#include "printer/bitmap_font_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "printer/language_profile.h"

namespace printer {
namespace {

platform::Failure failure(const std::string &what, const std::filesystem::path &file) {
    return platform::Failure{what + " " + file.string() + ": " + std::strerror(errno)};
}

}  // namespace

std::string FontFileFilter(const std::string &language) {
    const LanguageProfile *profile = FindLanguage(language);
    if (!profile) return {};
    return language + " Font (*." + std::string(profile->fontFileExtension) + ")";
}

std::string ProposedFontFileName(const std::string &language, fonts::CodeMode mode, const std::string &setName) {
    std::string name = language + (mode == fonts::CodeMode::Unicode ? "_Unicode_" : "_MBCS_") + setName;
    for (char &c : name)
        if (c == '/' || c == '\0') c = '_';
    if (const LanguageProfile *profile = FindLanguage(language)) name += "." + std::string(profile->fontFileExtension);
    return name;
}

namespace {

// A new file beside the target, created with the permissions any new file gets.
int createTemporary(const std::filesystem::path &file, std::string &temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (file.parent_path() / ("." + file.filename().string() + "." + std::to_string(::getpid()) + "." +
                                           std::to_string(counter++)))
                        .string();
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

platform::Outcome SaveFontFile(const std::filesystem::path &file, const std::vector<uint8_t> &stream) {
    std::string temporary;
    const int fd = createTemporary(file, temporary);
    if (fd < 0) return failure("cannot write a file beside", file);
    std::size_t written = 0;
    while (written < stream.size()) {
        const ssize_t n = ::write(fd, stream.data() + written, stream.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const platform::Failure cause = failure("cannot write", file);
            ::close(fd);
            ::unlink(temporary.c_str());
            return cause;
        }
        written += std::size_t(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const platform::Failure cause = failure("cannot write", file);
        ::unlink(temporary.c_str());
        return cause;
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const platform::Failure cause = failure("cannot replace", file);
        ::unlink(temporary.c_str());
        return cause;
    }
    return {};
}

std::string FontFileTargetProblem(const std::filesystem::path &file) {
    if (file.empty() || file.filename().empty()) return "no file name is given";
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) return file.string() + " is a folder";
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    // A probe of our own, never the chosen file: an existing font must survive a cancelled save.
    const std::string probe =
        (folder / ("." + file.filename().string() + ".probe-" + std::to_string(::getpid()))).string();
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot create a file in " + folder.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

}  // namespace printer
