// Why a file cannot be loaded for a download, in the words a message shows below its text.
#include "printer/source_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

TEST(SourceFile, ProblemNamesWhyTheFileCannotBeLoaded) {
    const fs::path folder = fs::temp_directory_path() / ("source-file-" + std::to_string(::getpid()));
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "empty.bin").close();
    std::ofstream(folder / "locked.bin") << "x";
    fs::permissions(folder / "locked.bin", fs::perms::none);
    struct Case {
        fs::path file;
        std::string problem;
    };
    const Case cases[] = {
        {folder / "missing.bin", "there is no file " + (folder / "missing.bin").string()},
        {folder / "sub", (folder / "sub").string() + " is a folder"},
        {folder / "empty.bin", (folder / "empty.bin").string() + " is empty"},
    };
    for (const Case &c : cases) {
        printer::DownloadJob job;
        EXPECT_FALSE(printer::LoadSourceFile(c.file.string(), job)) << c.file;
        EXPECT_EQ(printer::SourceFileProblem(c.file.string()), c.problem);
    }
    // Root reads everything; anyone else is told the system's reason.
    if (::geteuid() != 0) {
        EXPECT_EQ(printer::SourceFileProblem((folder / "locked.bin").string()),
                  (folder / "locked.bin").string() + ": Permission denied");
    }
    fs::remove_all(folder);
}

}  // namespace
