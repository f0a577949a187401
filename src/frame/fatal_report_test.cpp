#include "frame/fatal_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "frame/message_catalogue.h"
#include "frame/run_frame.h"
#include "testing/fake_system.h"
#include "testing/printable.h"

namespace tolbrix::frame {
namespace {

using report::CallSite;
using report::RunTimeError;

// The classes of the catalogue's numbers, as a report shows them.
enum class Shape { withModulePart, lineEndOnly, textAlone, notAReport };

Shape shapeOf(MessageNumber number) {
  const auto n = static_cast<unsigned>(number);
  if (n < 0x8000) return Shape::withModulePart;  // run-time errors
  if (n < 0x9000) return Shape::notAReport;      // the frame's own texts
  if (n < 0x9400) return Shape::withModulePart;  // fatal conditions
  if (n < 0x9800) return Shape::lineEndOnly;
  return Shape::textAlone;  // start-up failures
}

bool plainPrintable(std::string_view text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
}

// Every report the catalogue can make, through the frame's own entry point, with nobody at a
// terminal: its shape follows the class of its number. The texts themselves are pinned by the
// end-to-end tables.
TEST(FatalReportTest, EveryReportIsShapedByTheClassOfItsNumber) {
  const std::string moduleAndAddress = " in module TOLBRIX  at address 0001:002A\r\n";
  std::set<Shape> seen;
  for (const CatalogueEntry& entry : MessageCatalogue) {
    const Shape shape = shapeOf(entry.number);
    if (shape == Shape::notAReport) continue;
    seen.insert(shape);
    const std::string text(entry.text);
    EXPECT_TRUE(plainPrintable(text)) << testing::quoted(text);
    testing::FakeSystem system(false, false);
    EXPECT_EQ(system.frame.raiseFatalError(entry.number, CallSite{0x0001, 0x002A}),
              ExitCode::success);
    const std::string expected = "\r\n" + text +
                                 (shape == Shape::withModulePart ? moduleAndAddress
                                  : shape == Shape::lineEndOnly  ? "\r\n"
                                                                 : "");
    EXPECT_EQ(testing::quoted(system.output.bytes()), testing::quoted(expected));
  }
  // Not a loop over nothing: both shapes the catalogue's reports have today are met.
  EXPECT_TRUE(seen.count(Shape::withModulePart) == 1 && seen.count(Shape::textAlone) == 1);
}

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
