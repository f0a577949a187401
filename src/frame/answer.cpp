/*
 * Turns one date answer into its line: run-time errors go to the fatal report's writer, every
 * other kind to report::printAnswer.
 */
#include "frame/answer.h"

#include "frame/fatal_report.h"

namespace tolbrix::frame {

void writeAnswer(const report::DateAnswer& answer, report::TextSink& out) {
  if (answer.kind == report::DateAnswer::Kind::runTimeError) {
    writeReportLine(out, messageOf(answer.error.error), answer.error.site);
  } else {
    report::printAnswer(answer, out);
  }
}

}  // namespace tolbrix::frame
