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

 protected:
  constexpr AnswerForm() = default;
  // Forms are never deleted through this port, and a trivial destructor lets each be a constant
  // that costs the start nothing.
  ~AnswerForm() = default;
};

}  // namespace tolbrix::report
