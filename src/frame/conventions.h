#pragma once

#include <string_view>

namespace tolbrix::frame {

// How the system's users ask for things, where the platforms differ: the platform gives its own,
// and main hands them to the command line.
struct Conventions {
  // A first word that asks for the help as --help does, of two characters as a short option
  // ("/?" at cmd); empty for none.
  std::string_view helpWord;
  // Where the help sends its reader for the rest.
  std::string_view documentation;
};

}  // namespace tolbrix::frame
