#pragma once

#include <ostream>
#include <vector>

namespace tolbrix::testing {

// A character a name may hold, and whether the user's console shows it as it is.
struct PrintCase {
  const char* label;
  char32_t character;
  bool printable;
  friend void PrintTo(const PrintCase& c, std::ostream* os) { *os << c.label; }
};

// The characters every platform must judge alike, followed by those a platform adds.
inline std::vector<PrintCase> printCasesWith(std::vector<PrintCase> platformCases) {
  std::vector<PrintCase> cases{{"Accent", U'\u00E9', true},
                               {"Ideograph", U'\u65E5', true},
                               {"Emoji", U'\U0001F600', true},
                               {"CombiningAccent", U'\u0301', true},
                               {"C1Control", U'\u0085', false},
                               {"NoBreakSpace", U'\u00A0', false},
                               {"ZeroWidthSpace", U'\u200B', false},
                               {"RightToLeftOverride", U'\u202E', false},
                               {"IdeographicSpace", U'\u3000', false},
                               {"HangulFiller", U'\u3164', false},
                               {"LineSeparator", U'\u2028', false},
                               {"Unassigned", U'\u0378', false},
                               {"NonCharacter", U'\uFFFE', false},
                               {"TagLetter", U'\U000E0045', false}};
  cases.insert(cases.end(), platformCases.begin(), platformCases.end());
  return cases;
}

}  // namespace tolbrix::testing
