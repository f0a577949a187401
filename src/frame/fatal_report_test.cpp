#include "frame/fatal_report.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/message_catalogue.h"
#include "frame/run_frame.h"
#include "testing/fake_system.h"

namespace tolbrix::frame {
namespace {

struct ReportCase {
  std::uint16_t number;
  std::string bytes;
};

void PrintTo(const ReportCase& c, std::ostream* os) {
  *os << std::hex << c.number;
}

class FatalReportTest : public ::testing::TestWithParam<ReportCase> {};

// Through the frame's own entry point, with nobody at a terminal.
TEST_P(FatalReportTest, IsShapedByTheClassOfTheNumber) {
  testing::FakeSystem system(false, false);
  EXPECT_EQ(system.frame.raiseFatalError(GetParam().number, CallSite{0x0001, 0x002A}),
            ExitCode::success);
  EXPECT_EQ(system.console.bytes(), GetParam().bytes);
}

const std::string kAt = " in module TOLBRIX  at address 0001:002A\r\n";

INSTANTIATE_TEST_SUITE_P(
    Catalogue, FatalReportTest,
    ::testing::Values(ReportCase{5, "\r\nIllegal function call" + kAt},
                      ReportCase{6, "\r\nOverflow" + kAt},
                      ReportCase{7, "\r\nOut of memory" + kAt},
                      ReportCase{13, "\r\nType mismatch" + kAt},
                      ReportCase{0x9000, "\r\nString space corrupt" + kAt},
                      ReportCase{0x9007, "\r\nOut of stack space" + kAt},
                      // Start-up failures: the text alone, not even a line end.
                      ReportCase{0x9800, "\r\nRequires DOS 2.10 or later"},
                      ReportCase{0x9802, "\r\nOut of memory"},
                      ReportCase{0x9803, "\r\nDOS memory-arena error"},
                      ReportCase{0x9804, "\r\nFar heap corrupt"}));

struct AddressCase {
  CallSite site;
  std::string shown;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
  *os << c.shown;
}

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, ShowsFourUpperCaseDigitsAGroup) {
  testing::FakeConsole console;
  writeFatalReport(console, 0x1006, GetParam().site);
  EXPECT_EQ(console.bytes(),
            "\r\nOverflow in module TOLBRIX  at address " + GetParam().shown + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Sites, AddressTest,
                         ::testing::Values(AddressCase{{0, 0}, "0000:0000"},
                                           AddressCase{{0x00AB, 0x0FFF}, "00AB:0FFF"},
                                           AddressCase{{0xFFFF, 0xBEEF}, "FFFF:BEEF"},
                                           AddressCase{{0x1000, 0x0001}, "1000:0001"}));

TEST(MessageCatalogueTest, HoldsEveryRunTimeErrorAStepCanRaise) {
  for (const int n : {5, 6, 7, 13}) {
    EXPECT_TRUE(messageText(static_cast<std::uint16_t>(0x1000 + n)).has_value()) << n;
  }
  EXPECT_FALSE(messageText(0x1000 + 11).has_value());
}

}  // namespace
}  // namespace tolbrix::frame
