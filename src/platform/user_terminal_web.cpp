/*
 * Hands the key wait to the page, without checking atPage_ itself.
 */
#include "platform/user_terminal_web.h"

#include "platform/page_calls_web.h"

namespace tolbrix::platform {

void UserTerminal::awaitKey() {
  tolbrix_await_key();
}

}  // namespace tolbrix::platform
