#include "platform/stack_guard_win32.h"

#include <windows.h>

// GCC's stack protector with a canary and a failure of the program's own, in place of GCC's
// libssp, whose seeding asks ADVAPI32 for random bytes: loading that DLL was some 40% of every
// start-up under Wine. The seed is what the Windows compilers seed their stack cookie with, all
// from KERNEL32.
//
// The protected frames' reads of the canary and their calls of the failure are made after
// link-time optimisation has looked at the program, which would see neither used and drop them:
// both are kept whatever it sees.

extern "C" {
__attribute__((used)) std::uintptr_t __stack_chk_guard = tolbrix::platform::unseededStackGuard;
}

namespace {

// The finaliser of SplitMix64: every bit of the value reaches every bit of the result, so the few
// bits in which two runs' times and ids differ change the whole canary.
__attribute__((no_stack_protector)) std::uint64_t mixed(std::uint64_t value) {
  value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9;
  value = (value ^ (value >> 27)) * 0x94D049BB133111EB;
  return value ^ (value >> 31);
}

// Unprotected: its own frame would be checked against the canary it changes.
__attribute__((no_stack_protector)) void NTAPI seedStackGuard(PVOID, DWORD reason, PVOID) {
  // Called again for every thread that starts and ends; a canary changed then would fail every
  // protected frame alive at that moment.
  if (reason != DLL_PROCESS_ATTACH) return;
  FILETIME time{};
  ::GetSystemTimeAsFileTime(&time);
  LARGE_INTEGER counter{};
  ::QueryPerformanceCounter(&counter);
  std::uint64_t seed = mixed((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime);
  seed = mixed(seed ^ static_cast<std::uint64_t>(counter.QuadPart));
  seed = mixed(seed ^ (std::uint64_t{::GetCurrentProcessId()} << 32) ^ ::GetCurrentThreadId());
  // Where the stack and the image lie, which ASLR chooses.
  seed = mixed(seed ^ reinterpret_cast<std::uintptr_t>(&seed) ^
               reinterpret_cast<std::uintptr_t>(&__stack_chk_guard));
  // A zero lowest byte, as glibc's canary has: a runaway string copy cannot write it back.
  __stack_chk_guard = seed & ~std::uintptr_t{0xFF};
}

// As Windows ends a program that overran a buffer: at once, no handler run, exit code 0xC0000409.
// Fail-fast is there from Windows 8 on; before it, the process ends itself with the same code.
[[noreturn]] __attribute__((no_stack_protector)) void failFast(unsigned int code) {
  if (::IsProcessorFeaturePresent(PF_FASTFAIL_AVAILABLE) != 0) {
    __asm__ volatile("int $0x29" : : "c"(code) : "memory");
  }
  ::TerminateProcess(::GetCurrentProcess(), STATUS_STACK_BUFFER_OVERRUN);
  __builtin_trap();
}

}  // namespace

// The loader calls an executable's TLS callbacks for the process before its entry point, so
// before the C runtime's start-up, every constructor and main. .CRT$XLB sorts first among them:
// the runtime's own are .CRT$XLC and after.
extern "C" {

__attribute__((used, section(".CRT$XLB"))) PIMAGE_TLS_CALLBACK tolbrix_stack_guard_seeding =
    seedStackGuard;

__attribute__((used, no_stack_protector)) [[noreturn]] void __stack_chk_fail() {
  failFast(FAST_FAIL_STACK_COOKIE_CHECK_FAILURE);
}

// The failure of the checks that _FORTIFY_SOURCE puts into mingw-w64's string and stdio calls,
// which was libssp's too.
__attribute__((used, no_stack_protector)) [[noreturn]] void __chk_fail() {
  failFast(FAST_FAIL_RANGE_CHECK_FAILURE);
}

}  // extern "C"
