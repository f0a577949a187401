/*
 * Renders answers through renderAnswer into fixed-size entries, so that callers copy bytes instead
 * of building them. The fixed answers are rendered up front by fill(), the fatal lines on demand
 * by line(), which keeps what it made. Both go through render(), which adds the line end.
 */
#include "frame/answer_table.h"

#include <cstring>
#include <string_view>

namespace tolbrix::frame {
namespace {

// Writes into one entry, which every answer fits.
class EntryText final : public TextSink {
 public:
  explicit EntryText(AnswerTable::Entry& entry) : entry_(entry) { entry_.size = 0; }

  // Nothing is checked here: the copy stays in bounds because the header asserts that the longest
  // answer and line end fit an entry.
  void printText(std::string_view text) override {
    std::memcpy(entry_.bytes.data() + entry_.size, text.data(), text.size());
    entry_.size = static_cast<std::uint8_t>(entry_.size + text.size());
  }

 private:
  AnswerTable::Entry& entry_;
};

void render(const report::DateAnswer& answer, bool crlf, AnswerTable::Entry& entry) {
  EntryText text(entry);
  renderAnswer(answer, text);
  text.printText(crlf ? TextSink::kLineEnd : "\n");
}

}  // namespace

void AnswerTable::fill() {
  for (const bool crlf : {false, true}) {
    const auto ending = static_cast<std::size_t>(crlf ? 1 : 0);
    render(report::DateAnswer{}, crlf, notices_[ending]);
    for (std::int16_t month = 1; month <= 12; ++month) {
      for (std::int16_t weekday = 0; weekday < 7; ++weekday) {
        // The day and year are fillers; the rendered sentence depends on month and weekday.
        const report::DateAnswer answer{
            report::DateAnswer::Kind::sentence, {month, 1, 1990}, weekday, {}, {}};
        render(
            answer, crlf,
            sentences_[ending][static_cast<std::size_t>(month)][static_cast<std::size_t>(weekday)]);
      }
    }
  }
}

const AnswerTable::Entry& FatalLines::line(const report::RaisedError& raised, bool crlf) {
  const Key key{raised.error, raised.site, crlf};
  for (std::size_t i = 0; i < used_; ++i) {
    if (keys_[i] == key) return entries_[i];
  }
  // Once 16 keys are kept, slot 16 is the spare: it gets no key, and the next unkept line
  // overwrites it, so copy the result before calling again.
  const std::size_t slot = used_ < kKept ? used_++ : kKept;
  if (slot < kKept) keys_[slot] = key;
  render({report::DateAnswer::Kind::runTimeError, {}, 0, raised, {}}, crlf, entries_[slot]);
  return entries_[slot];
}

}  // namespace tolbrix::frame
