// The shell's forms pasted into bash itself: every name of the quoting tests, and every byte in
// the shapes of the sweep, must come back as its very bytes, in the C locale and in C.UTF-8,
// whichever locale wrote it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "frame/quoted_name.h"
#include "frame/quoted_name_test_cases.h"
#include "testing/fakes.h"
#include "testing/printable.h"
#include "testing/run_binary.h"
#include "testing/scratch_file.h"

namespace tolbrix::frame {
namespace {

using Form = NameCharacters::Form;

// No name holds a NUL, which also ends every string in bash.
std::vector<std::string> namesToReadBack() {
  std::vector<std::string> names;
  for (const auto* cases : {&kCLocaleCases, &kCLocaleReadBackCases, &kBraceCases, &kUtf8Cases}) {
    for (const QuoteCase& c : *cases) names.push_back(c.name);
  }
  std::vector<std::string> pieces;
  for (int code = 1; code < 256; ++code) pieces.emplace_back(1, static_cast<char>(code));
  // Characters that print, that do not, and bytes that start none, in a UTF-8 locale.
  for (const char* character : {"\xc3\xa9", "\xe2\x80\xa8", "\xf0\x9f\x98\x80", "\xed\xa0\x80"}) {
    pieces.emplace_back(character);
  }
  // Braces that bash expands, and that it does not.
  for (const char* braces : {"{a,b}", "{a..c}", "{,}", "{}", "{a}"}) pieces.emplace_back(braces);
  // Each piece alone, among letters, and on either side of single quotes.
  for (const std::string& piece : pieces) {
    for (const std::string_view shape : {"P", "xP", "Px", "xPy", "x'Py", "xP'", "x'P", "PPy",
                                         "it'sP", "P'P", "Pa'P", "'P'", "P'xP"}) {
      std::string name;
      for (const char c : shape) {
        if (c == 'P') {
          name += piece;
        } else {
          name += c;
        }
      }
      names.push_back(name);
    }
  }
  return names;
}

std::string quotedName(const std::string& name, Form form) {
  testing::FakeOutput sink;
  testing::FakeNameCharacters characters(form);
  writeQuotedName(sink, name, characters);
  return sink.bytes();
}

// What bash, in `locale`, makes of each of `words`: one printf a word, its value ended by a NUL.
std::vector<std::string> bashValues(const std::vector<std::string>& words,
                                    const std::string& locale, std::string& complaints) {
  std::string script;
  for (const std::string& word : words) script += "printf '%s\\0' " + word + "\n";
  const testing::ScratchFile file(script);
  testing::RunOptions options;
  options.inputFile = file.path();
  options.environment = {"LC_ALL=" + locale};
  const testing::ProcessResult run = testing::runBinary("/bin/bash", {}, options);
  complaints = run.err;
  std::vector<std::string> values;
  for (std::size_t at = 0; at < run.out.size();) {
    const std::size_t end = run.out.find('\0', at);
    values.push_back(run.out.substr(at, end - at));
    at = end + 1;
  }
  return values;
}

TEST(QuotedNameBashTest, EveryNameReadsBackAsItsBytes) {
  const std::vector<std::string> names = namesToReadBack();
  for (const Form form : {Form::shellBytes, Form::shellUtf8}) {
    std::vector<std::string> words;
    for (const std::string& name : names) words.push_back(quotedName(name, form));
    for (const std::string locale : {"C", "C.UTF-8"}) {
      const std::string written = form == Form::shellBytes ? "C" : "UTF-8";
      std::string complaints;
      const std::vector<std::string> values = bashValues(words, locale, complaints);
      EXPECT_EQ(complaints, "") << "written in " << written << ", read in " << locale;
      ASSERT_EQ(values.size(), names.size()) << "written in " << written << ", read in " << locale;
      for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(values[i], names[i]) << testing::quoted(names[i]) << " written in " << written
                                       << " as " << testing::quoted(words[i]) << " reads back in "
                                       << locale << " as " << testing::quoted(values[i]);
      }
    }
  }
}

}  // namespace
}  // namespace tolbrix::frame
