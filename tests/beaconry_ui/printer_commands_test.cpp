// Adding, changing and deleting printers as the window's commands and the command line do it,
// against a roster: what the port dialog starts from, where rows go, and Beaconry's own port.
#include <gtest/gtest.h>

#include "beaconry/ui/printer_commands.h"
#include "link/dialogs/field_text.h"

namespace {

using namespace beaconry;
using printer_link::SelectPrinterMode;
using printer_link::SelectPrinterResult;

// An accepted dialog answer built from DefaultPort switched to a network port; instruction type 2
// reads back as KDXZ in the rows.
SelectPrinterResult network(const std::string &address, int tcpPort, int instructionType = 2) {
    SelectPrinterResult result{true, DefaultPort(), instructionType};
    result.port.PortType = printer_link::kNetworkPrinter;
    printer_link::StoreFieldString(result.port.NetAddress, address);
    result.port.NetPort = tcpPort;
    return result;
}

// An accepted answer that keeps DefaultPort's port type and sets only the COM port name; an empty
// name builds the refusal case below.
SelectPrinterResult serial(const std::string &name, int instructionType = 2) {
    SelectPrinterResult result{true, DefaultPort(), instructionType};
    printer_link::StoreFieldString(result.port.COMPortName, name);
    return result;
}

// Each row as "printer language" in roster order, so placement and language are checked together.
std::vector<std::string> printers(const Roster &roster) {
    std::vector<std::string> names;
    for (const RowView &row : roster.rows()) names.push_back(row.printer + " " + row.language);
    return names;
}

TEST(PrinterCommands, TheCommandLinePrinterIsAddedWithoutTheDialog) {
    Roster roster;
    PrinterCommands commands(roster);
    // The fields give COM2 at 19200 baud for KDXE, which becomes the row "Local Printer, COM2" and
    // instruction type 1.
    ASSERT_TRUE(commands.addFromCommandLine("KDXE,COM,2,19200,8,0,0,0"));
    EXPECT_EQ(printers(roster), std::vector<std::string>{"Local Printer, COM2 KDXE"});
    // The local port becomes Beaconry's own: the next dialog starts from it.
    EXPECT_EQ(printer_link::FieldString(commands.ownPort().COMPortName), "COM2");
    EXPECT_EQ(commands.ownPort().BaudRate, 19200);
    EXPECT_EQ(commands.ownInstructionType(), 1);

    Roster refused;
    PrinterCommands none(refused);
    // Each string is refused and adds no row: a DRIVER kind, KDXQ over the network, and a network
    // entry without a TCP port.
    for (const char *parameters : {"KDXE,DRIVER,MyPrinter", "KDXQ,NET,127.0.0.1,9100", "KDXZ,NET,127.0.0.1"}) {
        EXPECT_FALSE(none.addFromCommandLine(parameters)) << parameters;
        EXPECT_EQ(refused.size(), 0u) << parameters;
    }
    // Nothing added leaves the defaults: COM1 at 9600 baud, KDXZ.
    EXPECT_EQ(printer_link::FieldString(none.ownPort().COMPortName), "COM1");
    EXPECT_EQ(none.ownPort().PortType, printer_link::kSerialPort);
    EXPECT_EQ(none.ownInstructionType(), 2);
}

TEST(PrinterCommands, ANetworkPrinterFromTheCommandLineLeavesTheOwnPortLocal) {
    Roster roster;
    PrinterCommands commands(roster);
    ASSERT_TRUE(commands.addFromCommandLine("KDXT,NET,127.0.0.1,6101"));
    EXPECT_EQ(printers(roster), std::vector<std::string>{"Net Printer, 127.0.0.1;6101 KDXT"});
    EXPECT_EQ(commands.ownPort().PortType, printer_link::kSerialPort);
    // The own port stays serial while the instruction type takes KDXT's 3.
    const printer_link::SelectPrinterInputs inputs = commands.addInputs();
    EXPECT_EQ(inputs.mode, SelectPrinterMode::AllKinds);
    EXPECT_EQ(inputs.port.PortType, printer_link::kSerialPort);
    EXPECT_EQ(inputs.instructionType, 3);
}

TEST(PrinterCommands, AddingOffersTheNetworkAloneWhileALocalPortIsListed) {
    Roster roster;
    PrinterCommands commands(roster);
    EXPECT_EQ(commands.addInputs().mode, SelectPrinterMode::AllKinds);
    // One listed local port limits the next add to network printers and carries its instruction
    // type 0 into the dialog's start.
    const platform::Result<RowId> local = commands.confirmAdd(serial("/dev/ttyUSB0", 0), std::nullopt);
    ASSERT_TRUE(local);
    EXPECT_EQ(commands.addInputs().mode, SelectPrinterMode::NetworkOnly);
    EXPECT_EQ(commands.addInputs().instructionType, 0);
    // remove returns how many rows it deleted; with the local row gone every kind is offered
    // again.
    ASSERT_EQ(commands.remove(std::vector<RowId>{*local}), 1u);
    EXPECT_EQ(commands.addInputs().mode, SelectPrinterMode::AllKinds);
}

TEST(PrinterCommands, ANewRowGoesAfterTheFocusedOneAndTheSameAddressKeepsItsPlace) {
    Roster roster;
    PrinterCommands commands(roster);
    // With no focused row 9102 goes to the end; with 9101 focused 9103 goes right after it, giving
    // 9101, 9103, 9102.
    const RowId first = *commands.confirmAdd(network("127.0.0.1", 9101), std::nullopt);
    ASSERT_TRUE(commands.confirmAdd(network("127.0.0.1", 9102), std::nullopt));
    ASSERT_TRUE(commands.confirmAdd(network("127.0.0.1", 9103), first));
    EXPECT_EQ(printers(roster), (std::vector<std::string>{"Net Printer, 127.0.0.1;9101 KDXZ", "Net Printer, 127.0.0.1;9103 KDXZ",
                                                          "Net Printer, 127.0.0.1;9102 KDXZ"}));
    // The same address and TCP port again: one row, in its first place, with the new language.
    EXPECT_EQ(*commands.confirmAdd(network("127.0.0.1", 9101, 4), std::nullopt), first);
    EXPECT_EQ(printers(roster).front(), "Net Printer, 127.0.0.1;9101 KDXC");
    EXPECT_EQ(roster.size(), 3u);
    // A network printer leaves Beaconry's own port as it was.
    EXPECT_EQ(commands.ownPort().PortType, printer_link::kSerialPort);
}

TEST(PrinterCommands, SettingsThatNameNoPortAreRefused) {
    Roster roster;
    PrinterCommands commands(roster);
    const struct {
        SelectPrinterResult result;
        const char *cause;
    } cases[] = {
        {network("127.0.0.1", 0), "TCP port"},
        {serial(""), "serial port"},
        {network("127.0.0.1", 9100, 9), "command language"},
    };
    // Port 0, an empty serial name and instruction type 9 are each refused with a cause naming
    // what was wrong, and none of them reaches the roster.
    for (const auto &c : cases) {
        platform::Result<RowId> added = commands.confirmAdd(c.result, std::nullopt);
        ASSERT_FALSE(added) << c.cause;
        EXPECT_NE(added.cause().find(c.cause), std::string::npos) << added.cause();
    }
    EXPECT_EQ(roster.size(), 0u);
}

TEST(PrinterCommands, ChangingStartsFromTheRowsOwnSettings) {
    Roster roster;
    PrinterCommands commands(roster);
    const RowId net = *commands.confirmAdd(network("127.0.0.1", 9101, 1), std::nullopt);
    const RowId local = *commands.confirmAdd(serial("COM3", 3), std::nullopt);
    roster.applyDiscovery(std::vector<SpoolerQueue>{{"Shop", "MXR-KDXZ Test", ""}});
    // The discovered queue is listed first, so front() is the installed row.
    const RowId installed = roster.rows().front().id;

    const auto netInputs = commands.changeInputs(net);
    ASSERT_TRUE(netInputs);
    EXPECT_EQ(netInputs->mode, SelectPrinterMode::NetworkOnly);
    EXPECT_EQ(printer_link::FieldString(netInputs->port.NetAddress), "127.0.0.1");
    EXPECT_EQ(netInputs->port.NetPort, 9101);
    EXPECT_EQ(netInputs->instructionType, 1);
    const auto localInputs = commands.changeInputs(local);
    ASSERT_TRUE(localInputs);
    EXPECT_EQ(localInputs->mode, SelectPrinterMode::LocalOnly);
    EXPECT_EQ(printer_link::FieldString(localInputs->port.COMPortName), "COM3");
    // An installed row and id 9999, which names no row, have no change inputs.
    EXPECT_EQ(commands.changeInputs(installed), std::nullopt);
    EXPECT_EQ(commands.changeInputs(9999), std::nullopt);

    ASSERT_TRUE(commands.confirmChange(net, network("127.0.0.1", 9105, 2)));
    EXPECT_EQ(roster.row(net)->printer, "Net Printer, 127.0.0.1;9105");
    // Changing the local row updates Beaconry's own port and instruction type along with it.
    ASSERT_TRUE(commands.confirmChange(local, serial("COM4", 4)));
    EXPECT_EQ(printer_link::FieldString(commands.ownPort().COMPortName), "COM4");
    EXPECT_EQ(commands.ownInstructionType(), 4);
    EXPECT_FALSE(commands.confirmChange(net, serial("COM5")));       // a network printer stays one
    EXPECT_FALSE(commands.confirmChange(installed, serial("COM5")));  // the spooler's
    // Installed printers are not deleted either.
    EXPECT_EQ(commands.remove(std::vector<RowId>{installed, net}), 1u);
    EXPECT_TRUE(roster.row(installed));
}

}  // namespace
