#include "frame/fatal_report.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/message_catalogue.h"
#include "frame/run_frame.h"
#include "testing/fake_system.h"

namespace tolbrix::frame {
namespace {

using report::CallSite;
using report::RunTimeError;

struct ReportCase {
  const char* name;
  MessageNumber number;
  std::string bytes;
  friend void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }
};

class FatalReportTest : public ::testing::TestWithParam<ReportCase> {};

// Through the frame's own entry point, with nobody at a terminal.
TEST_P(FatalReportTest, IsShapedByTheClassOfTheNumber) {
  testing::FakeSystem system(false, false);
  EXPECT_EQ(system.frame.raiseFatalError(GetParam().number, CallSite{0x0001, 0x002A}),
            ExitCode::success);
  EXPECT_EQ(system.output.bytes(), GetParam().bytes);
}

const std::string kAt = " in module TOLBRIX  at address 0001:002A\r\n";

INSTANTIATE_TEST_SUITE_P(
    Catalogue, FatalReportTest,
    ::testing::Values(
        ReportCase{"IllegalFunctionCall", messageOf(RunTimeError::illegalFunctionCall),
                   "\r\nIllegal function call" + kAt},
        ReportCase{"Overflow", messageOf(RunTimeError::overflow), "\r\nOverflow" + kAt},
        ReportCase{"OutOfMemory", messageOf(RunTimeError::outOfMemory), "\r\nOut of memory" + kAt},
        ReportCase{"TypeMismatch", messageOf(RunTimeError::typeMismatch),
                   "\r\nType mismatch" + kAt},
        ReportCase{"StringSpaceCorrupt", MessageNumber::stringSpaceCorrupt,
                   "\r\nString space corrupt" + kAt},
        ReportCase{"OutOfStackSpace", MessageNumber::outOfStackSpace,
                   "\r\nOut of stack space" + kAt},
        // Start-up failures: the text alone, not even a line end.
        ReportCase{"RequiresDos", MessageNumber::requiresDos, "\r\nRequires DOS 2.10 or later"},
        ReportCase{"StartOutOfMemory", MessageNumber::startOutOfMemory, "\r\nOut of memory"},
        ReportCase{"MemoryArenaError", MessageNumber::memoryArenaError,
                   "\r\nDOS memory-arena error"},
        ReportCase{"FarHeapCorrupt", MessageNumber::farHeapCorrupt, "\r\nFar heap corrupt"}),
    [](const auto& param) { return std::string(param.param.name); });

struct AddressCase {
  CallSite site;
  std::string shown;
  friend void PrintTo(const AddressCase& c, std::ostream* os) { *os << c.shown; }
};

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, ShowsFourUpperCaseDigitsAGroup) {
  testing::FakeOutput output;
  writeFatalReport(output, messageOf(RunTimeError::overflow), GetParam().site);
  EXPECT_EQ(output.bytes(),
            "\r\nOverflow in module TOLBRIX  at address " + GetParam().shown + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Sites, AddressTest,
                         ::testing::Values(AddressCase{{0, 0}, "0000:0000"},
                                           AddressCase{{0x00AB, 0x0FFF}, "00AB:0FFF"},
                                           AddressCase{{0xFFFF, 0xBEEF}, "FFFF:BEEF"},
                                           AddressCase{{0x1000, 0x0001}, "1000:0001"}));

TEST(MessageCatalogueTest, HoldsEveryRunTimeErrorAStepCanRaiseAndNoOther) {
  for (const RunTimeError error : {RunTimeError::illegalFunctionCall, RunTimeError::overflow,
                                   RunTimeError::outOfMemory, RunTimeError::typeMismatch}) {
    EXPECT_FALSE(messageText(messageOf(error)).empty()) << static_cast<int>(error);
  }
  EXPECT_TRUE(messageText(static_cast<MessageNumber>(0x1000 + 11)).empty());
}

}  // namespace
}  // namespace tolbrix::frame
