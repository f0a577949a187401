#include "frame/message_catalogue.h"

namespace tolbrix::frame {

std::string_view messageText(MessageNumber number) {
  for (const CatalogueEntry& entry : MessageCatalogue) {
    if (entry.number == number) return entry.text;
  }
  return {};
}

}  // namespace tolbrix::frame
