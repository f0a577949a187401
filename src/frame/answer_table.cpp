#include "frame/answer_table.h"

#include <cstring>
#include <string_view>

namespace tolbrix::frame {
namespace {

// Writes into one entry, and says whether all of it fitted.
class EntryText final : public report::TextSink {
 public:
  explicit EntryText(AnswerTable::Entry& entry) : entry_(entry) { entry_.size = 0; }

  void printText(std::string_view text) override {
    if (text.size() > entry_.bytes.size() - entry_.size) {
      fits_ = false;
      return;
    }
    std::memcpy(entry_.bytes.data() + entry_.size, text.data(), text.size());
    entry_.size = static_cast<std::uint8_t>(entry_.size + text.size());
  }
  [[nodiscard]] bool fits() const { return fits_; }

 private:
  AnswerTable::Entry& entry_;
  bool fits_ = true;
};

bool render(const report::AnswerForm& form, const report::DateAnswer& answer, bool crlf,
            AnswerTable::Entry& entry) {
  EntryText text(entry);
  form.render(answer, text);
  text.printText(crlf ? report::TextSink::kLineEnd : "\n");
  return text.fits();
}

}  // namespace

bool AnswerTable::fill(const report::AnswerForm& form) {
  filled_ = false;
  if (!form.answersByMonthAndWeekday()) return false;
  bool fits = true;
  for (const bool crlf : {false, true}) {
    const auto ending = static_cast<std::size_t>(crlf ? 1 : 0);
    fits = render(form, report::DateAnswer{}, crlf, notices_[ending]) && fits;
    for (std::int16_t month = 1; month <= 12; ++month) {
      for (std::int16_t weekday = 0; weekday < 7; ++weekday) {
        const report::DateAnswer answer{
            report::DateAnswer::Kind::sentence, {month, 1, 1990}, weekday, {}};
        Entry& entry =
            sentences_[ending][static_cast<std::size_t>(month)][static_cast<std::size_t>(weekday)];
        fits = render(form, answer, crlf, entry) && fits;
      }
    }
  }
  filled_ = fits;
  return filled_;
}

}  // namespace tolbrix::frame
