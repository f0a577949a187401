#include "platform/standard_descriptors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>

namespace tolbrix::platform {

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

}  // namespace tolbrix::platform
