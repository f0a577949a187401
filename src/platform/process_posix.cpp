#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <initializer_list>

#include "platform/process.h"

namespace tolbrix::platform {
namespace {

void occupyClosedStandardDescriptors() {
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
    // fstat, which the inputs call anyway: each function more the program calls costs every run
    // a symbol lookup at load.
    struct stat status {};
    if (::fstat(fd, &status) == 0) continue;
    // The lowest free number: this one, as the ones before it are open.
    const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
    if (opened != fd && opened >= 0) ::close(opened);
  }
}

}  // namespace

std::span<const char* const> startProcess(int argc, char** argv) {
  occupyClosedStandardDescriptors();
  return {argv + 1, static_cast<std::size_t>(argc - 1)};
}

}  // namespace tolbrix::platform
