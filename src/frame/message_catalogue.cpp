#include "frame/message_catalogue.h"

#include <algorithm>

namespace tolbrix::frame {

std::optional<std::string_view> messageText(std::uint16_t number) {
  const auto* entry = std::ranges::find(MessageCatalogue, number, &CatalogueEntry::number);
  if (entry == MessageCatalogue.end()) return std::nullopt;
  return entry->text;
}

}  // namespace tolbrix::frame
