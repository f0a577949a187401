#include "platform/terminal_settings_linux.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tolbrix::platform {
namespace {

constexpr tcflag_t kAll = ~tcflag_t{0};

termios everythingOn() {
  termios all{};
  std::memset(&all, 0xFF, sizeof all);
  return all;
}

TEST(KeyWaitSettingsTest, SwitchesOffExactlyLineEditingEchoSignalsFlowControlAndQuoting) {
  const termios wait = keyWaitSettings(everythingOn());
  EXPECT_EQ(wait.c_lflag, kAll & ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN));
  EXPECT_EQ(wait.c_iflag, kAll & ~static_cast<tcflag_t>(IXON));
  EXPECT_EQ(wait.c_oflag, kAll);
  EXPECT_EQ(wait.c_cflag, kAll);
}

TEST(KeyWaitSettingsTest, ReadsOneByteWithoutTimeoutAndKeepsTheOtherControlCharacters) {
  const termios found = everythingOn();
  const termios wait = keyWaitSettings(found);
  EXPECT_EQ(wait.c_cc[VMIN], 1);
  EXPECT_EQ(wait.c_cc[VTIME], 0);
  for (std::size_t i = 0; i < NCCS; ++i) {
    if (i != VMIN && i != VTIME) {
      EXPECT_EQ(wait.c_cc[i], found.c_cc[i]) << "c_cc[" << i << "]";
    }
  }
  EXPECT_EQ(wait.c_line, found.c_line);
  EXPECT_EQ(::cfgetispeed(&wait), ::cfgetispeed(&found));
  EXPECT_EQ(::cfgetospeed(&wait), ::cfgetospeed(&found));
}

}  // namespace
}  // namespace tolbrix::platform
