#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "frame/answer_text.h"
#include "frame/output.h"
#include "report/fault.h"

namespace tolbrix::frame {

// Every answer but a run-time error's, each with either line end, rendered once: a sentence's
// bytes follow from its month and weekday alone and the notice's never change, and copying an
// entry costs a line far less than rendering it.
class AnswerTable {
 public:
  // An answer and its line end in a fixed size, so that it is copied whole in a few moves; the
  // first `size` bytes count.
  struct alignas(64) Entry {
    std::array<char, 63> bytes;
    std::uint8_t size;
  };
  static_assert(sizeof(Entry) == 64);
  static_assert(kLongestAnswerText + TextSink::kLineEnd.size() <= sizeof(Entry::bytes),
                "an answer and its line end fill at most one entry");

  // Renders every entry; the table is to be used only after.
  void fill();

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
};

// The fatal report's lines, each rendered the first time its error, call and line end come up, then
// copied as the table's entries are: a list of dates that overflow raises the same few errors on
// every line, and rendering one from its pieces costs more than reading the line.
class FatalLines {
 public:
  const AnswerTable::Entry& line(const report::RaisedError& raised, bool crlf);

 private:
  struct Key {
    report::RunTimeError error{};
    report::CallSite site;
    bool crlf = false;
    friend constexpr bool operator==(const Key&, const Key&) = default;
  };
  // More than any input raises: there are few calls that can fail. Past them, the spare entry is
  // rendered again each time.
  static constexpr std::size_t kKept = 16;
  std::array<Key, kKept> keys_{};
  std::array<AnswerTable::Entry, kKept + 1> entries_{};
  std::size_t used_ = 0;
};

}  // namespace tolbrix::frame
