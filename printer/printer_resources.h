// The files a printer holds: listing them, deleting some, test-printing one, formatting the
// memory. Command bytes and reply parsing come from the bound language module; which queries
// list a memory and how a memory is formatted come from the language's profile.
#pragma once

#include <string>
#include <vector>

#include "kdx/module_abi.h"
#include "link/memory.h"
#include "link/printer_port.h"
#include "platform/result.h"

namespace kdx {
class LanguageModule;
}

namespace printer {

constexpr int kMaxListedFiles = KDX_RECORD_CAPACITY;

struct FileListing {
    bool ok = false;                  // every query and parse succeeded
    std::vector<FileRecord> records;  // what was collected, also when a later kind failed
    // The listing took all the records one listing holds (kMaxListedFiles, or a module's
    // whole array for one kind): the printer may hold more files than it shows, and a front
    // end says so instead of presenting these as all.
    bool full = false;
    std::string failure;              // why the listing failed, empty when ok
};

// Lists the files of a memory with the language's list queries in turn; at most
// kMaxListedFiles records in all, `full` set when that is not necessarily everything.
FileListing ListPrinterFiles(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                             printer_link::Memory memory);

// Sends the module's delete command for the records.
platform::Outcome DeleteFiles(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                      const std::vector<FileRecord> &records);

// Sends the module's test print of one record; fails when the module builds nothing.
platform::Outcome PrintTestFile(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                        const FileRecord &record, printer_link::Memory memory,
                                        const std::u16string &testText);

// Formats the memory: languages that format by deleting delete every listed file (an empty
// list is done at once), listing again while a listing was full, so that a memory of more
// than kMaxListedFiles files is emptied too; the others send one format command for the memory.
platform::Outcome FormatStorage(const printer_link::PrinterPort &printer, const kdx::LanguageModule *module,
                                        printer_link::Memory memory);

// A record whose memory is `memory` and whose other fields are empty.
FileRecord MemoryRecord(printer_link::Memory memory);

}  // namespace printer
