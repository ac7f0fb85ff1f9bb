/*
 * Writes labels as numbered PNG files into one folder, which the constructor creates or confirms
 * first.
 */
#include "tools/printer-emulator/label_files.h"

#include <cstdio>

#include "tools/printer-emulator/png_codec.h"

namespace emulator {

LabelFiles::LabelFiles(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error || !std::filesystem::is_directory(folder_))
        throw EmulatorError("cannot make the label folder " + folder_.string() +
                            (error ? ": " + error.message() : ": it is not a folder"));
}

std::filesystem::path LabelFiles::write(const Picture &label) {
    const std::string png = encodePng(label, kDotsPerInch);
    unsigned number = 0;
    {
        // Only the counter is taken under the lock, while encoding and writing stay outside it.
        // Two concurrent labels may finish in either order, but each gets its own number.
        std::lock_guard lock(mutex_);
        number = ++number_;
    }
    char name[32];
    std::snprintf(name, sizeof name, "label-%04u.png", number);
    const std::filesystem::path file = folder_ / name;
    writeFileWhole(file, png);
    return file;
}

}  // namespace emulator
