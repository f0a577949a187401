#include "sound/thread_sync.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tolbrix::sound {
namespace {

// The player frees what the sound thread uses once join returns: it must not return earlier.
TEST(ThreadTest, JoinReturnsOnlyOnceTheThreadHasEnded) {
  std::atomic<bool> ended = false;
  const auto run = [](void* flag) -> void* {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    static_cast<std::atomic<bool>*>(flag)->store(true);
    return nullptr;
  };
  Thread thread;
  ASSERT_TRUE(thread.start(run, &ended, std::size_t{64} * 1024));
  thread.join();
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace tolbrix::sound
