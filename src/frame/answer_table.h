#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/plain_form.h"
#include "report/answer_form.h"
#include "report/text_sink.h"

namespace tolbrix::frame {

// Every answer but a run-time error's, each with either line end, rendered once by a form whose
// answers follow from the month and weekday alone: copying one costs a line far less than
// rendering it, and its bytes are still the form's.
class AnswerTable {
 public:
  // An answer and its line end in a fixed size, so that it is copied whole in a few moves; the
  // first `size` bytes count.
  struct alignas(64) Entry {
    std::array<char, 63> bytes;
    std::uint8_t size;
  };
  static_assert(sizeof(Entry) == 64);
  static_assert(kLongestPlainAnswer + report::TextSink::kLineEnd.size() <= sizeof(Entry::bytes),
                "an answer of the plain form and its line end fill at most one entry");

  // Renders every entry with `form`. False, and the table is not to be used, when the form's
  // answers do not follow from month and weekday alone or one of them does not fit an entry.
  bool fill(const report::AnswerForm& form);
  [[nodiscard]] bool filled() const { return filled_; }

  // Month 1 to 12, weekday 0 (Sunday) to 6; `crlf` picks the line end.
  [[nodiscard]] const Entry& sentence(std::int16_t month, std::int16_t weekday, bool crlf) const {
    return sentences_[crlf ? 1 : 0][static_cast<std::size_t>(month)]
                     [static_cast<std::size_t>(weekday)];
  }
  [[nodiscard]] const Entry& notice(bool crlf) const { return notices_[crlf ? 1 : 0]; }

 private:
  using Weekdays = std::array<Entry, 7>;
  std::array<std::array<Weekdays, 13>, 2> sentences_{};  // month 0 is never used
  std::array<Entry, 2> notices_{};
  bool filled_ = false;
};

}  // namespace tolbrix::frame
