#pragma once

#include <cstdint>

// The canary of GCC's stack protector, which every protected frame copies on entry and compares
// on return. stack_guard_win32.cpp defines it, seeds it before anything else of the process runs,
// and ends the process when a frame's copy has changed.
extern "C" std::uintptr_t __stack_chk_guard;

namespace tolbrix::platform {

// The canary as the file holds it, before the seeding. Its lowest byte is not 0 and a seeded
// canary's always is, so the two never meet.
inline constexpr std::uintptr_t unseededStackGuard = 0x2B992DDFA232;

}  // namespace tolbrix::platform
