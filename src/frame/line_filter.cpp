#include "frame/line_filter.h"

#include <array>
#include <cstring>
#include <span>

#include "frame/answer_table.h"
#include "frame/complaint.h"
#include "frame/line_window.h"
#include "report/command_tail.h"
#include "report/date_reader.h"
#include "report/date_report.h"
#include "report/day_count.h"
#include "report/plain_date.h"

namespace tolbrix::frame {
namespace {

// Large enough that a file is read in few calls, small enough to stay in the cache.
constexpr std::size_t kBlock = std::size_t{64} * 1024;
constexpr std::size_t kEntry = sizeof(AnswerTable::Entry);
// The plain pass reads month and day by arithmetic in a block when, in the block before it,
// more than one plain line in this many had another length than the line before it: the mark of a
// list that mixes one digit and two.
constexpr std::size_t kMixedWidthsShare = 8;

// An entry copied whole (its bytes and its size) in four moves of 16 bytes: left to itself, the
// compiler copies some of them eight bytes at a time.
inline void copyEntry(char* to, const AnswerTable::Entry& entry) {
  using Chunk = char __attribute__((vector_size(16)));
  const auto* from = reinterpret_cast<const char*>(&entry);
  for (std::size_t i = 0; i < kEntry; i += sizeof(Chunk)) {
    Chunk chunk;
    std::memcpy(&chunk, from + i, sizeof(Chunk));
    std::memcpy(to + i, &chunk, sizeof(Chunk));
  }
}

// The answers, gathered in `buffer` and handed to the output in one piece when it is full, before
// a read that may wait, on a read error and at the end. Every answer is an entry, copied whole,
// past its own end, so the buffer keeps room for one; an answer never is cut.
class BlockAnswers final {
 public:
  BlockAnswers(std::span<char> buffer, Output& out)
      : first_(buffer.data()), end_(first_ + buffer.size()), at_(first_), out_(out) {}

  void put(const AnswerTable::Entry& entry) {
    char* at = roomForEntry(at_);
    copyEntry(at, entry);
    at_ = at + entry.size;
  }

  // Where the next entry may be copied to, from `at` on: there, or at the start once what is held
  // has been handed over.
  char* roomForEntry(char* at) {
    if (end_ - at >= static_cast<std::ptrdiff_t>(kEntry)) return at;
    at_ = at;
    handOver();
    return at_;
  }
  [[nodiscard]] char* cursor() const { return at_; }
  void moveTo(char* at) { at_ = at; }

  void handOver() {
    if (at_ != first_) out_.printBlock({first_, static_cast<std::size_t>(at_ - first_)});
    at_ = first_;
  }

 private:
  char* first_;
  char* end_;
  char* at_;
  Output& out_;
};

class LineAnswerer {
 public:
  LineAnswerer(report::LeapRule rule, const AnswerTable& table, FatalLines& fatalLines,
               BlockAnswers& answers)
      : rule_(rule), table_(table), fatalLines_(fatalLines), answers_(answers) {}

  void answerBlock(std::string_view block) {
    const char* at = block.data();
    const char* const end = at + block.size();
    chooseFieldWidths();
    while (at != end) {
      if (!started_) {
        PlainStart start;
        at = answerPlainLines(at, end, start);
        if (at == end) break;
        if (const char* next = answerWholeLine(at, end, start); next != nullptr) {
          at = next;
          continue;
        }
      }
      at += take({at, static_cast<std::size_t>(end - at)});
    }
  }

  // The line has ended: by a line feed, or at the end of the input.
  void answer(bool byLineFeed) {
    answers_.put(entryOf(commandTail_.dateArgument(), byLineFeed && endsInReturn_));
    commandTail_.clear();
    started_ = false;
    endsInReturn_ = false;
  }

  [[nodiscard]] bool started() const { return started_; }

 private:
  // How a line that is not plain starts: the plain date read there, if any.
  struct PlainStart {
    std::size_t length = 0;  // 0: none
    report::CalendarDate date;
  };

  [[nodiscard]] const AnswerTable::Entry& dateEntry(const report::CalendarDate& date,
                                                    bool crlf) const {
    return report::isAcceptedDate(date)
               ? table_.sentence(date.month, report::selectWeekday(report::countDays(date, rule_)),
                                 crlf)
               : table_.notice(crlf);
  }

  const AnswerTable::Entry& entryOf(std::string_view text, bool crlf) {
    const report::DateAnswer reply = report::runDateReport(text, rule_);
    if (reply.kind == report::DateAnswer::Kind::sentence) {
      return table_.sentence(reply.date.month, reply.weekday, crlf);
    }
    if (reply.kind == report::DateAnswer::Kind::badDate) return table_.notice(crlf);
    return fatalLines_.line(reply.error, crlf);
  }

  void chooseFieldWidths() {
    widths_ = lengthChanges_ * kMixedWidthsShare > passLines_ ? report::FieldWidths::mixed
                                                              : report::FieldWidths::alike;
    passLines_ = 0;
    lengthChanges_ = 0;
  }

  const char* answerPlainLines(const char* at, const char* end, PlainStart& start) {
    return widths_ == report::FieldWidths::mixed
               ? answerPlainLinesAs<report::FieldWidths::mixed>(at, end, start)
               : answerPlainLinesAs<report::FieldWidths::alike>(at, end, start);
  }

  // The one pass: every line from `at` on that is a plain date and then LF or CR LF is answered
  // from the table, as the date report would answer it, until one is not or the block ends.
  // Returns where that line starts, and in `start` the plain date it starts with.
  template <report::FieldWidths kWidths>
  const char* answerPlainLinesAs(const char* at, const char* end, PlainStart& start) {
    char* out = answers_.cursor();
    std::size_t lines = passLines_;
    std::size_t changes = lengthChanges_;
    std::size_t lastLength = lastLength_;
    for (;;) {
      const std::string_view rest(at, static_cast<std::size_t>(end - at));
      report::CalendarDate date;
      const std::size_t length = report::readPlainDate<kWidths>(rest, date);
      if (length == 0 || length == rest.size()) {
        start = {length, date};
        break;
      }
      const bool crlf = rest[length] == '\r';
      const std::size_t next = crlf ? length + 1 : length;
      if (next == rest.size() || rest[next] != '\n') {
        start = {length, date};
        break;
      }
      const AnswerTable::Entry& entry =
          report::isAcceptedDate(date)
              ? table_.sentence(date.month, report::selectWeekday(report::countDays(date, rule_)),
                                crlf)
              : table_.notice(crlf);
      out = answers_.roomForEntry(out);
      std::memcpy(out, &entry, kEntry);
      out += entry.size;
      at += next + 1;
      ++lines;
      changes += length != lastLength ? 1 : 0;
      lastLength = length;
    }
    answers_.moveTo(out);
    passLines_ = lines;
    lengthChanges_ = changes;
    lastLength_ = lastLength;
    return at;
  }

  // A line the pass stopped at, answered from the block where it lies whole, without the command
  // tail: its text is what follows its leading blanks up to the first CR, NUL or line feed, its
  // letters as they are, since the date reader takes a letter in either case. Only a text of a
  // date argument's length is read at all; one that is a plain date with a tail that leaves it
  // that date is answered from the table, the rest by the date report.
  // Returns where the next line starts, or nullptr to leave the line to take().
  const char* answerWholeLine(const char* at, const char* end, PlainStart start) {
    if constexpr (!kLineWindowWorks) return nullptr;
    const char* text = at;
    while (text != end && *text == ' ') ++text;
    if (end - text < static_cast<std::ptrdiff_t>(kLineWindow)) return nullptr;
    const std::size_t length = textEnd(text);
    const char* lineFeed = text + length;
    if (length == kLineWindow || *lineFeed != '\n') {
      lineFeed = static_cast<const char*>(
          std::memchr(lineFeed, '\n', static_cast<std::size_t>(end - lineFeed)));
      if (lineFeed == nullptr) return nullptr;
    }
    const bool crlf = lineFeed != at && lineFeed[-1] == '\r';
    if (length < report::kShortestDateArgument || length > report::kLongestDateArgument) {
      answers_.put(table_.notice(crlf));
    } else {
      // The window holds the text's end, which no plain date reads past.
      if (text != at) start.length = report::readPlainDate({text, kLineWindow}, start.date);
      answers_.put(dateLengthEntry(text, length, start, crlf));
    }
    return lineFeed + 1;
  }

  // The answer to the `length` characters at `text`, 8 to 10 of them, followed by at least
  // kLineWindow - `length` more in the block; `start` is the plain date at `text`.
  const AnswerTable::Entry& dateLengthEntry(const char* text, std::size_t length, PlainStart start,
                                            bool crlf) {
    if (start.length != 0 &&
        report::leavesPlainDate({text + start.length, length - start.length})) {
      return dateEntry(start.date, crlf);
    }
    return entryOf({text, length}, crlf);
  }

  // Takes what `block` holds of the current line, and answers the line if it ends there; a line
  // may come in many blocks. Returns how much of the block was used.
  std::size_t take(std::string_view block) {
    const std::size_t length = commandTail_.appendLine(block);
    if (length != 0) {
      started_ = true;
      endsInReturn_ = block[length - 1] == '\r';
    }
    if (length == block.size()) return length;
    answer(true);
    return length + 1;
  }

  report::LeapRule rule_;
  const AnswerTable& table_;
  FatalLines& fatalLines_;
  BlockAnswers& answers_;
  report::CommandTail commandTail_;
  bool started_ = false;
  bool endsInReturn_ = false;
  report::FieldWidths widths_ = report::FieldWidths::alike;
  std::size_t passLines_ = 0;
  std::size_t lengthChanges_ = 0;
  std::size_t lastLength_ = 0;
};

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
  // Static, not on the stack, which may be small: their pages are touched only as they are used.
  static std::array<char, kBlock> block;
  static std::array<char, kBlock + kEntry> answerBuffer;
  static AnswerTable table;
  static FatalLines fatalLines;
  table.fill();
  BlockAnswers answers(answerBuffer, out);
  LineAnswerer lines(rule, table, fatalLines, answers);
  for (;;) {
    // A coprocess or a user at a terminal gets each answer before the next line is waited for.
    if (input.mayWait()) {
      answers.handOver();
      out.flush();
    }
    if (out.failure() != 0) break;
    int error = 0;
    const long got = input.read(block, error);
    if (got < 0) {
      answers.handOver();
      return unreadable(file, error, out, errors);
    }
    if (got == 0) break;
    lines.answerBlock(std::string_view(block.data(), static_cast<std::size_t>(got)));
  }
  if (lines.started() && out.failure() == 0) lines.answer(false);
  answers.handOver();
  return endAfterWrites(out.close(), errors);
}

}  // namespace tolbrix::frame
