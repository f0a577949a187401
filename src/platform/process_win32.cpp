#include <array>
#include <cstddef>
#include <cstdlib>
#include <string_view>

#include "platform/process.h"
#include "platform/wtf8.h"

// msvcrt's wide twin of the __getmainargs that the C runtime's start calls: the same words, split
// by the same rules, but from the UTF-16 command line rather than the ANSI one, whose conversion
// folds what the code page lacks (Ā to A, д to ?). The runtime's headers keep it to themselves.
struct StartupInfo {
  // cppcheck-suppress unusedStructMember ; msvcrt reads it: 0 keeps malloc's failures as they are
  int newMode = 0;
};
extern "C" __declspec(dllimport) int __cdecl __wgetmainargs(int* count, wchar_t*** words,
                                                            wchar_t*** environment, int expand,
                                                            StartupInfo* startup);

namespace tolbrix::platform {
namespace {

// The system takes at most 32767 UTF-16 units a command line, its end included. A word of n units
// takes n units of the line and a blank after it (but for the last), and at most 3n bytes and an
// end as WTF-8: three bytes a unit of the line hold every word, and a word takes two units or
// more, the last one alone excepted.
constexpr std::size_t kLineUnits = 32767;
// Static, as the words are needed to the end; their pages are touched only as they are written.
std::array<char, 3 * kLineUnits> wordBytes;
std::array<const char*, kLineUnits / 2 + 1> wordStarts;

}  // namespace

// A Windows process always has its standard handles, opened or not: nothing to occupy. The words
// are handed on as WTF-8, the bytes Linux hands over for the same UTF-8 words.
std::span<const char* const> startProcess(int /*argc*/, char** /*argv*/) {
  int count = 0;
  wchar_t** words = nullptr;
  wchar_t** environment = nullptr;
  StartupInfo startup{};
  // No wildcard expansion, as for the ANSI words. Failing, it leaves no words at all, and ANSI
  // ones would be folded: the process cannot go on.
  if (__wgetmainargs(&count, &words, &environment, 0, &startup) < 0) std::abort();
  std::span<char> room(wordBytes);
  std::size_t taken = 0;
  for (int i = 1; i < count; ++i) {
    const Converted word = wtf8FromUtf16(std::wstring_view(words[i]), room);
    // Cannot be, by the bound above.
    if (word.problem != Converted::Problem::none || word.size == room.size() ||
        taken == wordStarts.size()) {
      std::abort();
    }
    room[word.size] = '\0';
    wordStarts[taken++] = room.data();
    room = room.subspan(word.size + 1);
  }
  return {wordStarts.data(), taken};
}

}  // namespace tolbrix::platform
