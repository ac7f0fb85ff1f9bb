// Queues of a private CUPS scheduler with the make-and-model a test needs, deleted again when
// the test is over (the scheduler outlives the test).
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/link/support/private_cupsd.h"
#include "tests/link/support/temp_dir.h"

namespace link_dialog_tests {

class SpoolerQueues {
public:
    explicit SpoolerQueues(test_support::PrivateCupsd &cupsd) : cupsd_(cupsd) {}
    ~SpoolerQueues() {
        for (const std::string &name : names_) {
            const int ignored = std::system(("lpadmin -x '" + name + "' >/dev/null 2>&1").c_str());
            (void)ignored;
        }
    }
    SpoolerQueues(const SpoolerQueues &) = delete;
    SpoolerQueues &operator=(const SpoolerQueues &) = delete;

    // A queue on the maker's driver ("MXR-KDXZ Test").
    void addMaker(const std::string &name, const std::string &uri) {
        cupsd_.addQueue(name, uri);
        names_.push_back(name);
    }

    // A queue whose make-and-model is model: the generic fixture PPD renamed.
    void addWithModel(const std::string &name, const std::string &uri, const std::string &model) {
        std::ifstream fixture(std::string(LINK_DIALOGS_FIXTURES) + "/generic_printer.ppd");
        std::stringstream text;
        text << fixture.rdbuf();
        std::string ppd = text.str();
        if (ppd.empty()) throw std::runtime_error("generic_printer.ppd is missing");
        const std::string generic = "Generic Label Printer";
        for (size_t at = ppd.find(generic); at != std::string::npos; at = ppd.find(generic, at + model.size()))
            ppd.replace(at, generic.size(), model);
        const std::string file = (folder_ / (name + ".ppd")).string();
        std::ofstream(file) << ppd;
        // lpadmin warns on every PPD that drivers are deprecated; only its failure matters here.
        const std::string command = "lpadmin -p '" + name + "' -E -v '" + uri + "' -P '" + file + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
        names_.push_back(name);
    }

private:
    test_support::PrivateCupsd &cupsd_;
    test_support::TempDir folder_;
    std::vector<std::string> names_;
};

}  // namespace link_dialog_tests
