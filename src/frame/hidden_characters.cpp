#include "frame/hidden_characters.h"

#include <algorithm>

#include "frame/hidden_characters_table.h"

namespace tolbrix::frame {

bool hiddenInName(char32_t code) {
  const auto& ranges = detail::kHiddenRanges;
  // The first range that ends at or after `code`: hidden when it also starts there or before.
  const auto* range = std::lower_bound(
      ranges.begin(), ranges.end(), code,
      [](const CodeRange& candidate, char32_t value) { return candidate.last < value; });
  return range != ranges.end() && range->first <= code;
}

std::string_view hiddenCharactersVersion() {
  return detail::kHiddenCharactersVersion;
}

}  // namespace tolbrix::frame
