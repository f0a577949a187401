// A stand-in for the sound library, built once with every function the program binds and once
// without each of them: the build lists what each copy has in TOLBRIX_STUB_FUNCTIONS. Only the
// names matter: nothing calls these.

#define TOLBRIX_STUB(name) \
  extern "C" int name() {  \
    return -1;             \
  }

TOLBRIX_STUB_FUNCTIONS
