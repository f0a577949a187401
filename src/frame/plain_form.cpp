/*
 * Writes one answer into a text sink, choosing by its kind: a sentence of season and weekday, the
 * notice for a bad date, or a run-time error's message with its site. The form keeps no state, so
 * plainForm() can hand every caller the same object.
 */
#include "frame/plain_form.h"

namespace tolbrix::frame {
namespace {

class PlainForm final : public report::AnswerForm {
 public:
  constexpr PlainForm() = default;

  void render(const report::DateAnswer& answer, report::TextSink& out) const override {
    switch (answer.kind) {
      case report::DateAnswer::Kind::sentence:
        out.printText("A ");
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

  [[nodiscard]] bool answersByMonthAndWeekday() const override { return true; }
};

// constinit makes the compiler refuse any initialisation at run time, so the form is ready before
// other static objects are constructed.
constinit const PlainForm kPlainForm;

}  // namespace

const report::AnswerForm& plainForm() {
  return kPlainForm;
}

}  // namespace tolbrix::frame
