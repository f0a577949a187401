#include "platform/user_characters_posix.h"

#include <dlfcn.h>
#include <langinfo.h>

#include <string_view>

#include "frame/hidden_characters.h"

namespace tolbrix::platform {
namespace {

// The locale's calls are looked up in the C library when a message first names a file, not
// linked: a run that names none then binds nothing more at its start, where the loader binds
// every function the program imports.
template <typename Function>
bool bind(Function& function, const char* name) {
  void* symbol = ::dlsym(RTLD_DEFAULT, name);
  // POSIX guarantees that a data pointer from dlsym converts to the function it names.
  function = reinterpret_cast<Function>(symbol);
  return symbol != nullptr;
}

}  // namespace

UserCharacters::~UserCharacters() {
  if (locale_ != nullptr) free_(locale_);
}

UserCharacters::Form UserCharacters::form() {
  if (read_) return locale_ != nullptr ? Form::shellUtf8 : Form::shellBytes;
  read_ = true;
  decltype(&::newlocale) newLocale = nullptr;
  decltype(&::nl_langinfo_l) langInfo = nullptr;
  if (!bind(newLocale, "newlocale") || !bind(langInfo, "nl_langinfo_l") ||
      !bind(free_, "freelocale") || !bind(printable_, "iswprint_l")) {
    return Form::shellBytes;
  }
  // A locale object of its own rather than setlocale: nothing else in the run changes with it.
  // A locale that is not installed gives none, and names are then shown as in the C locale, as
  // coreutils shows them when its setlocale fails.
  locale_ = newLocale(LC_CTYPE_MASK, "", nullptr);
  if (locale_ != nullptr && std::string_view(langInfo(CODESET, locale_)) != "UTF-8") {
    free_(locale_);
    locale_ = nullptr;
  }
  return locale_ != nullptr ? Form::shellUtf8 : Form::shellBytes;
}

// glibc calls printable what a person cannot see (U+200B) or what reorders the line (U+202E).
bool UserCharacters::printable(char32_t character) {
  return locale_ != nullptr && !frame::hiddenInName(character) &&
         printable_(static_cast<wint_t>(character), locale_) != 0;
}

}  // namespace tolbrix::platform
