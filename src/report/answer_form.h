#pragma once

#include "report/date_answer.h"
#include "report/text_sink.h"

namespace tolbrix::report {

// How an answer is written: the one place that turns an answer into bytes, whichever the form.
// The single run and the line filter write every answer through it. The frame holds the forms,
// since the fatal report's texts are its own.
class AnswerForm {
 public:
  AnswerForm(const AnswerForm&) = delete;
  AnswerForm& operator=(const AnswerForm&) = delete;

  // `answer` without a line end.
  virtual void render(const DateAnswer& answer, TextSink& out) const = 0;
  // Whether a sentence's bytes follow from its month and weekday alone and a bad date's are always
  // the same, so that every answer but a run-time error's can be rendered once, ahead. A form says
  // so only when it holds.
  [[nodiscard]] virtual bool answersByMonthAndWeekday() const { return false; }

 protected:
  constexpr AnswerForm() = default;
  // Forms are never deleted through this port, and a trivial destructor lets each be a constant
  // that costs the start nothing.
  ~AnswerForm() = default;
};

}  // namespace tolbrix::report
