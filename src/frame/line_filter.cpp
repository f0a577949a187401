#include "frame/line_filter.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "frame/answer.h"
#include "frame/complaint.h"
#include "report/command_tail.h"
#include "report/date_report.h"

namespace tolbrix::frame {
namespace {

// Large enough that a file is read in few calls, small enough to stay in the cache.
constexpr std::size_t kBlock = std::size_t{64} * 1024;

// One answer, gathered so that it goes out in one piece.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): bytes_ is left uninitialised on purpose
class Record final : public report::TextSink {
 public:
  void printText(std::string_view text) override {
    const std::size_t taken = std::min(text.size(), bytes_.size() - size_);
    std::memcpy(bytes_.data() + size_, text.data(), taken);
    size_ += taken;
  }
  [[nodiscard]] std::string_view text() const { return {bytes_.data(), size_}; }

 private:
  // Longer than the longest answer: the report of an illegal function call and a line end. Left
  // uninitialised: only what was written is read, and clearing it would cost more than a line.
  std::array<char, 128> bytes_;
  std::size_t size_ = 0;
};

class LineAnswerer {
 public:
  LineAnswerer(report::LeapRule rule, Output& out) : out_(out) {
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
    Record record;
    writeAnswer(report::answerDate(state_), record);
    record.printText(byLineFeed && endsInReturn_ ? report::TextSink::kLineEnd : "\n");
    out_.printText(record.text());
    tail_.clear();
    started_ = false;
    endsInReturn_ = false;
  }

  [[nodiscard]] bool started() const { return started_; }

 private:
  Output& out_;
  report::ProgramState state_;
  report::CommandTail tail_;
  bool started_ = false;
  bool endsInReturn_ = false;
};

void answerBlock(std::string_view block, LineAnswerer& lines) {
  while (!block.empty()) block.remove_prefix(lines.take(block));
}

ExitCode unreadable(const NamedFile& file, int error, Output& out, Output& errors) {
  // The answers to the lines before the failure are written first.
  if (const ExitCode code = endAfterWrites(out.close(), errors); code != ExitCode::success) {
    return code;
  }
  return complain(errors, ExitCode::unusable, {std::strerror(error)}, file);
}

}  // namespace

ExitCode runLineFilter(ByteInput& input, const NamedFile& file, report::LeapRule rule, Output& out,
                       Output& errors) {
  LineAnswerer lines(rule, out);
  // Static, not on the stack, which may be small: its pages are touched only as reads fill them.
  static std::array<char, kBlock> block;
  for (;;) {
    // A coprocess or a user at a terminal gets each answer before the next line is waited for.
    if (input.mayWait()) out.flush();
    if (out.failure() != 0) break;
    int error = 0;
    const long got = input.read(block, error);
    if (got < 0) return unreadable(file, error, out, errors);
    if (got == 0) break;
    answerBlock(std::string_view(block.data(), static_cast<std::size_t>(got)), lines);
  }
  if (lines.started() && out.failure() == 0) lines.answer(false);
  return endAfterWrites(out.close(), errors);
}

}  // namespace tolbrix::frame
