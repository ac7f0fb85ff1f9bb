// Labels written as numbered 1-bit PNG files in one folder, label-0001.png, label-0002.png,
// ..., counted from 1 in each run (a file of the same name is replaced) and shared by the
// printers of a fleet. Safe to call from any thread.
#pragma once

#include <filesystem>
#include <mutex>

#include "tools/printer-emulator/printer_emulator.h"

namespace emulator {

class LabelFiles {
public:
    static constexpr unsigned kDotsPerInch = 203;

    // Creates the folder when needed; throws EmulatorError when it cannot.
    explicit LabelFiles(std::filesystem::path folder);

    // Writes the next file, whole or not at all; throws EmulatorError naming the cause.
    std::filesystem::path write(const Picture &label);

private:
    std::filesystem::path folder_;
    std::mutex mutex_;
    unsigned number_ = 0;
};

}  // namespace emulator
