#pragma once

#include "report/text_sink.h"

namespace tolbrix::frame {

// A standard stream as the frame needs it: the report's text, handed over when the run is about
// to wait, and closed at the end so that a failed write is never taken for success.
class Output : public report::TextSink {
 public:
  // Hands over whatever is held back, so that it shows before the run waits.
  virtual void flush() = 0;
  // Hands over the rest and closes the stream; the errno of the first failure, or 0.
  virtual int close() = 0;
  // The errno of the first write that failed, or 0.
  [[nodiscard]] virtual int failure() const = 0;
};

}  // namespace tolbrix::frame
