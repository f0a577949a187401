// The start reserves the text store and the note buffer; when it cannot, the run ends with
// "Out of memory" instead of dying.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "frame/run_frame.h"
#include "testing/fake_system.h"

namespace {

// While armed, the first allocation of at least kFailFrom bytes fails.
bool armed = false;
constexpr std::size_t kFailFrom = 127;

}  // namespace

void* operator new(std::size_t size) {
  if (armed && size >= kFailFrom) {
    armed = false;
    throw std::bad_alloc();
  }
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t /*size*/) noexcept {
  std::free(p);
}

namespace tolbrix::frame {
namespace {

TEST(RunFrameMemoryTest, AStartThatCannotReserveReportsOutOfMemory) {
  testing::FakeSystem system(false, false);
  const std::vector<const char*> arguments{"12/25/1990"};
  armed = true;
  const ExitCode code = system.frame.startRun(arguments);
  armed = false;
  EXPECT_EQ(code, ExitCode::success);
  const std::string head = "\r\nOut of memory in module TOLBRIX  at address 0004:";
  EXPECT_EQ(system.console.bytes().substr(0, head.size()), head);
  EXPECT_EQ(system.frame.errorCode(), 0x1007);
}

}  // namespace
}  // namespace tolbrix::frame
