// A program for stack_guard_win32_test.cpp, built as tolbrix.exe is (the same options, the same
// stack guard):
//   stack_guard_probe canary        the canary at each stage of start-up, in main and after a
//                                   thread has started and ended, a line each
//   stack_guard_probe overrun TEXT  copies TEXT into a protected function's 8-byte buffer
//   stack_guard_probe format TEXT   prints TEXT into an 8-byte buffer with the checked sprintf
#include <windows.h>

#include <cstdio>
#include <cstring>

#include "platform/stack_guard_win32.h"

namespace {

std::uintptr_t atTlsCallback = 0;
std::uintptr_t atCInitializer = 0;
std::uintptr_t atFirstConstructor = 0;

void NTAPI seeTlsCallback(PVOID, DWORD reason, PVOID) {
  if (reason == DLL_PROCESS_ATTACH) atTlsCallback = __stack_chk_guard;
}

int seeCInitializer() {
  atCInitializer = __stack_chk_guard;
  return 0;
}

// The first of the constructors: C++ objects' come after.
__attribute__((constructor(101))) void seeFirstConstructor() {
  atFirstConstructor = __stack_chk_guard;
}

DWORD WINAPI doNothing(LPVOID) {
  return 0;
}

void show(const char* stage, std::uintptr_t canary) {
  std::printf("%s %llx\n", stage, static_cast<unsigned long long>(canary));
}

// Protected, for its array. The bytes go one at a time through volatile stores, which no checked
// copy of _FORTIFY_SOURCE stands in for: what stops an overrun here is the canary alone.
__attribute__((noinline)) char overrun(const char* text) {
  char buffer[8] = {};
  volatile char* to = buffer;
  for (std::size_t i = 0; text[i] != '\0'; ++i) to[i] = text[i];
  return buffer[0];
}

// The same with the sprintf that _FORTIFY_SOURCE checks, which knows the buffer's size.
__attribute__((noinline)) char format(const char* text) {
  char buffer[8] = {};
  std::sprintf(buffer, "%s", text);
  return buffer[0];
}

}  // namespace

// A TLS callback after the guard's seeding (.CRT$XLB), with the C runtime's own, before the entry
// point; and a C initializer, which the runtime's start-up runs before any constructor.
extern "C" {
__attribute__((used, section(".CRT$XLC"))) PIMAGE_TLS_CALLBACK probe_tls_callback = seeTlsCallback;
__attribute__((used, section(".CRT$XIB"))) int (*probe_c_initializer)() = seeCInitializer;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "canary") == 0) {
    show("tls-callback", atTlsCallback);
    show("c-initializer", atCInitializer);
    show("first-constructor", atFirstConstructor);
    show("main", __stack_chk_guard);
    const HANDLE thread = ::CreateThread(nullptr, 0, doNothing, nullptr, 0, nullptr);
    if (thread == nullptr) return 2;
    ::WaitForSingleObject(thread, INFINITE);
    ::CloseHandle(thread);
    show("after-thread", __stack_chk_guard);
    return 0;
  }
  if (argc == 3 && (std::strcmp(argv[1], "overrun") == 0 || std::strcmp(argv[1], "format") == 0)) {
    const char first = argv[1][0] == 'o' ? overrun(argv[2]) : format(argv[2]);
    std::printf("returned %c\n", first);
    return 0;
  }
  return 2;
}
