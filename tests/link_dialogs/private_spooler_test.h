// Tests with a private CUPS scheduler, skipped where cupsd is not installed. The scheduler is
// started by the first such test and stopped when the program ends: the CUPS client library
// keeps the scheduler's address it first read for the rest of the process, so every suite of
// the program has to use the same one. Each test deletes the queues it added.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/link/support/private_cupsd.h"
#include "tests/link_dialogs/spooler_queues.h"

namespace link_dialog_tests {

class PrivateSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test_support::PrivateCupsd::installed())
            GTEST_SKIP() << "cupsd is not installed (packages cups, cups-daemon, cups-client)";
        queues_.emplace(scheduler());
    }
    void TearDown() override { queues_.reset(); }

    SpoolerQueues &queues() { return *queues_; }

private:
    static test_support::PrivateCupsd &scheduler() {
        static const std::unique_ptr<test_support::PrivateCupsd> cupsd = std::make_unique<test_support::PrivateCupsd>();
        return *cupsd;
    }

    std::optional<SpoolerQueues> queues_;
};

}  // namespace link_dialog_tests
