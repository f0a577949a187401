/*
 * Passes a stream's buffered bytes to the page by pointer and length, always reporting success.
 */
#include "platform/stream_writer_web.h"

#include "platform/page_calls_web.h"

namespace tolbrix::platform {

int StreamWriter::handOver(std::string_view bytes) {
  tolbrix_hand_over(stream_, bytes.data(), bytes.size());
  return 0;
}

}  // namespace tolbrix::platform
