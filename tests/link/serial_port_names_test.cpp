// The serial port list of the dialogs: the numbered ports with their device files and the USB
// serial adapters found in a fixture device tree.
#include <gtest/gtest.h>

#include <fstream>

#include "link/communication/serial_port_names.h"
#include "tests/link/support/scoped_env.h"
#include "tests/link/support/temp_dir.h"

namespace {

// Asking for two numbered ports lists COM1 and COM2, bound to ttyS0 and ttyS1 whether or not those
// files exist. Adapters follow under their full path: ttyUSB nodes sorted by number (2 before 10),
// then ttyACM. ttyUSBx, a bare ttyUSB and lp0 are left out.
TEST(SerialPortNames, NumberedPortsThenAdaptersInNumberOrder) {
    test_support::TempDir dev;
    for (const char *node : {"ttyUSB10", "ttyUSB2", "ttyACM0", "ttyUSBx", "ttyS0", "lp0", "ttyUSB"})
        std::ofstream(dev / node).put('\0');
    test_support::ScopedEnv root("KDX_DEV_ROOT", dev.path().string());

    const auto names = communication::SerialPortNames(2);
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto &port : names) found.emplace_back(port.name, port.device);
    const std::string d = dev.path().string();
    EXPECT_EQ(found, (std::vector<std::pair<std::string, std::string>>{
                         {"COM1", d + "/ttyS0"},
                         {"COM2", d + "/ttyS1"},
                         {d + "/ttyUSB2", d + "/ttyUSB2"},
                         {d + "/ttyUSB10", d + "/ttyUSB10"},
                         {d + "/ttyACM0", d + "/ttyACM0"},
                     }));
}

// With no device tree the adapters are simply absent, and the list holds exactly the numbered
// ports asked for.
TEST(SerialPortNames, MissingDeviceTreeStillListsTheNumberedPorts) {
    test_support::ScopedEnv root("KDX_DEV_ROOT", "/nonexistent-device-root");
    EXPECT_EQ(communication::SerialPortNames(7).size(), 7u);
}

}  // namespace
