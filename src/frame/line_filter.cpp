#include "frame/line_filter.h"

#include <array>
#include <cstring>

#include "frame/complaint.h"
#include "frame/plain_form.h"
#include "report/command_tail.h"
#include "report/date_report.h"

namespace tolbrix::frame {
namespace {

// Large enough that a file is read in few calls, small enough to stay in the cache.
constexpr std::size_t kBlock = std::size_t{64} * 1024;

// One answer, gathered so that it goes out in one piece. Any answer of the plain form fits; a
// longer one is handed over as it comes rather than cut.
class Record final : public report::TextSink {
 public:
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): bytes_ is left uninitialised on purpose
  explicit Record(Output& out) : out_(out) {}

  void printText(std::string_view text) override {
    if (text.size() > bytes_.size() - size_) {
      handOver();
      if (text.size() > bytes_.size()) {
        out_.printText(text);
        return;
      }
    }
    std::memcpy(bytes_.data() + size_, text.data(), text.size());
    size_ += text.size();
  }

  void handOver() {
    out_.printText({bytes_.data(), size_});
    size_ = 0;
  }

 private:
  Output& out_;
  // Left uninitialised: only what was written is read, and clearing it would cost more than a
  // line.
  std::array<char, kLongestPlainAnswer + report::TextSink::kLineEnd.size()> bytes_;
  std::size_t size_ = 0;
};

class LineAnswerer {
 public:
  LineAnswerer(report::LeapRule rule, const report::AnswerForm& form, Output& out)
      : form_(form), out_(out) {
    report::fillTables(state_);
    state_.leapRule = rule;
  }

  // Takes what `block` holds of the current line, and answers the line if it ends there; a line
  // may come in many blocks. Returns how much of the block was used.
  std::size_t take(std::string_view block) {
    const std::size_t length = tail_.appendLine(block);
    if (length != 0) {
      started_ = true;
      endsInReturn_ = block[length - 1] == '\r';
    }
    if (length == block.size()) return length;
    answer(true);
    return length + 1;
  }

  // The line has ended: by a line feed, or at the end of the input.
  void answer(bool byLineFeed) {
    report::fillMonthLengths(state_);
    state_.dateArgument = tail_.text();
    Record record(out_);
    form_.render(report::answerDate(state_), record);
    record.printText(byLineFeed && endsInReturn_ ? report::TextSink::kLineEnd : "\n");
    record.handOver();
    tail_.clear();
    started_ = false;
    endsInReturn_ = false;
  }

  [[nodiscard]] bool started() const { return started_; }

 private:
  const report::AnswerForm& form_;
  Output& out_;
  report::ProgramState state_;
  report::CommandTail tail_;
  bool started_ = false;
  bool endsInReturn_ = false;
};

void answerBlock(std::string_view block, LineAnswerer& lines) {
  while (!block.empty()) block.remove_prefix(lines.take(block));
}

ExitCode unreadable(std::string_view name, int error, Output& out, Output& errors) {
  // The answers to the lines before the failure are written first.
  if (const ExitCode code = endAfterWrites(out.close(), errors); code != ExitCode::success) {
    return code;
  }
  return complain(errors, ExitCode::unusable, {std::strerror(error)}, name);
}

}  // namespace

ExitCode runLineFilter(ByteInput& input, std::string_view name, report::LeapRule rule,
                       const report::AnswerForm& form, Output& out, Output& errors) {
  LineAnswerer lines(rule, form, out);
  // Static, not on the stack, which may be small: its pages are touched only as reads fill them.
  static std::array<char, kBlock> block;
  for (;;) {
    // A coprocess or a user at a terminal gets each answer before the next line is waited for.
    if (input.mayWait()) out.flush();
    if (out.failure() != 0) break;
    int error = 0;
    const long got = input.read(block, error);
    if (got < 0) return unreadable(name, error, out, errors);
    if (got == 0) break;
    answerBlock(std::string_view(block.data(), static_cast<std::size_t>(got)), lines);
  }
  if (lines.started() && out.failure() == 0) lines.answer(false);
  return endAfterWrites(out.close(), errors);
}

}  // namespace tolbrix::frame
