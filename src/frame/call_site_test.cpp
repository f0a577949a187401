/*
 * Provokes failures in the date reader and checks that the resulting call sites name its file and
 * tell its calls apart.
 */
#include "frame/call_site.h"

#include <gtest/gtest.h>

#include "report/date_reader.h"
#include "report/date_report.h"
#include "report/run_time_error.h"

namespace tolbrix::frame {
namespace {

// Returns a default site after recording a failure if the argument raises no error, so the
// caller's checks still run.
CallSite siteOfFailure(const char* argument) {
  report::ProgramState state;
  report::fillTables(state);
  state.dateArgument = argument;
  Fault fault;
  report::readDateArgument(state, fault);
  if (fault) return callSiteOf(fault.error()->where);
  ADD_FAILURE() << argument << " did not fail";
  return {};
}

TEST(CallSiteTest, NamesTheReadersFileAndTheLineOfTheCall) {
  const CallSite month = siteOfFailure("99999/1/90");
  const CallSite day = siteOfFailure("12/%5/1990");
  const CallSite year = siteOfFailure("1/1/32768");
  const CallSite yearField = siteOfFailure("1/-0012/-9");
  for (const CallSite& site : {month, day, year, yearField}) {
    EXPECT_EQ(kCallSiteFiles.at(site.segment), "src/report/date_reader.cpp");
  }
  // Compares order, not line numbers, so edits to the reader that keep its calls in sequence leave
  // this passing: month, day, year field, year.
  EXPECT_LT(month.offset, day.offset);
  EXPECT_LT(day.offset, yearField.offset);
  EXPECT_LT(yearField.offset, year.offset);
}

TEST(CallSiteTest, AFileOutsideTheTableGetsSegmentZero) {
  // Taken in this test file, which kCallSiteFiles does not list.
  const auto here = std::source_location::current();
  const CallSite site = callSiteOf(here);
  EXPECT_EQ(site.segment, 0);
  EXPECT_EQ(site.offset, here.line());
}

}  // namespace
}  // namespace tolbrix::frame
