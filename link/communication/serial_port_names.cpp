/*
 * Builds the list of choosable serial ports: first the COM names from 1 to numbered, mapped
 * through SerialDevicePath, then the USB adapter nodes found under DeviceRoot, ttyUSB before
 * ttyACM. Each adapter group is sorted by its number, and an adapter's device path serves as both
 * its name and its device.
 */
#include "link/communication/serial_port_names.h"

#include "link/communication/communication_environment.h"
#include "link/communication/device_names.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

namespace communication {
namespace {

// The adapters of one kind (ttyUSB, ttyACM) by their numbers.
std::vector<SerialPortName> adapters(const std::filesystem::path &root, std::string_view prefix) {
    // Pairs sort by number first, so ttyUSB10 comes after ttyUSB2 and not before it as text order
    // would put it.
    std::vector<std::pair<unsigned, std::string>> found;
    // With the error_code form, a missing or unreadable device root yields no adapters instead of
    // throwing.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(root, error)) {
        const std::string file = entry.path().filename().string();
        // Skips other device names and the bare prefix with no number after it.
        if (!file.starts_with(prefix) || file.size() == prefix.size()) continue;
        unsigned number = 0;
        const auto [end, failure] = std::from_chars(file.data() + prefix.size(), file.data() + file.size(), number);
        // Only names whose whole remainder is a decimal number count; "ttyUSB0.old" stops
        // from_chars early and "ttyUSB-1" fails it, so both are dropped.
        if (failure == std::errc() && end == file.data() + file.size()) found.emplace_back(number, entry.path().string());
    }
    std::sort(found.begin(), found.end());
    std::vector<SerialPortName> names;
    for (const auto &[number, path] : found) names.push_back({path, path});
    return names;
}

}  // namespace

std::vector<SerialPortName> SerialPortNames(int numbered) {
    std::vector<SerialPortName> names;
    // A numbered of 0 or less adds no COM names.
    for (int number = 1; number <= numbered; ++number) {
        const std::string name = "COM" + std::to_string(number);
        names.push_back({name, SerialDevicePath(name)});
    }
    const std::filesystem::path root = DeviceRoot();
    for (std::string_view prefix : {"ttyUSB", "ttyACM"})
        for (SerialPortName &adapter : adapters(root, prefix)) names.push_back(std::move(adapter));
    return names;
}

}  // namespace communication
