#include "frame/complaint.h"

#include <cstring>

#include "frame/quoted_name.h"

namespace tolbrix::frame {
namespace {

ExitCode endComplaint(Output& errors, ExitCode code,
                      std::initializer_list<std::string_view> parts) {
  for (const std::string_view part : parts) errors.printText(part);
  errors.printText("\n");
  errors.close();
  return code;
}

}  // namespace

ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts) {
  errors.printText("tolbrix: ");
  return endComplaint(errors, code, parts);
}

ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts,
                  const NamedFile& file) {
  errors.printText("tolbrix: ");
  writeQuotedName(errors, file.name, file.characters);
  errors.printText(": ");
  return endComplaint(errors, code, parts);
}

ExitCode endAfterWrites(int error, Output& errors) {
  if (error == 0) return ExitCode::success;
  return complain(errors, ExitCode::lowerLayerFailure, {"write error: ", std::strerror(error)});
}

}  // namespace tolbrix::frame
