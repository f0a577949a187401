/*
 * Sends an answer to the sink piece by piece, chosen by its kind.
 */
#include "frame/answer_text.h"

namespace tolbrix::frame {

void renderAnswer(const report::DateAnswer& answer, TextSink& out) {
  switch (answer.kind) {
    case report::DateAnswer::Kind::sentence:
      out.printText("A ");
      // March's words begin with a blank of their own, so the result has two: "A  breezy Sunday".
      out.printText(answer.season());
      out.printText(" ");
      out.printText(answer.weekdayName());
      break;
    case report::DateAnswer::Kind::badDate:
      out.printText(report::kBadDateNotice);
      break;
    case report::DateAnswer::Kind::runTimeError:
      writeReportLine(out, messageOf(answer.error.error), answer.error.site);
      break;
  }
}

}  // namespace tolbrix::frame
