/*
 * Writes the program's messages about its own run. A single helper builds the line for both kinds
 * of message: those that end the run, which close the stream and hand back the exit code, and
 * notices, which flush it so that later lines can follow.
 */
#include "frame/complaint.h"

#include <cstring>

#include "frame/quoted_name.h"

namespace tolbrix::frame {
namespace {

void writeLine(Output& errors, std::initializer_list<std::string_view> parts,
               const NamedFile* file) {
  errors.printText("tolbrix: ");
  // Null means that the message concerns no file.
  if (file != nullptr) {
    writeQuotedName(errors, file->name, file->characters);
    errors.printText(": ");
  }
  for (const std::string_view part : parts) errors.printText(part);
  errors.printText("\n");
}

}  // namespace

ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts) {
  writeLine(errors, parts, nullptr);
  errors.close();
  return code;
}

ExitCode complain(Output& errors, ExitCode code, std::initializer_list<std::string_view> parts,
                  const NamedFile& file) {
  writeLine(errors, parts, &file);
  errors.close();
  return code;
}

void notify(Output& errors, std::initializer_list<std::string_view> parts, const NamedFile& file) {
  writeLine(errors, parts, &file);
  errors.flush();
}

// An error of 0 leaves `errors` untouched and open; otherwise complain closes it.
ExitCode endAfterWrites(int error, Output& errors) {
  if (error == 0) return ExitCode::success;
  return complain(errors, ExitCode::lowerLayerFailure, {"write error: ", std::strerror(error)});
}

}  // namespace tolbrix::frame
