#include "frame/complaint.h"

#include <cstring>

#include "frame/quoted_name.h"

namespace tolbrix::frame {

void notify(Output& errors, std::initializer_list<std::string_view> parts,
            std::optional<std::string_view> file) {
  errors.printText("tolbrix: ");
  if (file) {
    writeQuotedName(errors, *file);
    errors.printText(": ");
  }
  for (const std::string_view part : parts) errors.printText(part);
  errors.printText("\n");
  errors.flush();
}

ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts,
                  std::optional<std::string_view> file) {
  notify(errors, parts, file);
  errors.close();
  return code;
}

ExitCode endAfterWrites(int error, Output& errors) {
  if (error == 0) return ExitCode::success;
  return complain(errors, ExitCode::lowerLayerFailure, {"write error: ", std::strerror(error)});
}

}  // namespace tolbrix::frame
