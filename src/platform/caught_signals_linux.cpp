#include "platform/caught_signals_linux.h"

#include <pthread.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace tolbrix::platform {
namespace {

// Every signal whose default action ends the process and that a handler can catch, save the
// real-time ones, which are added by number.
constexpr std::array kFixedEndingSignals{SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,
                                         SIGBUS,  SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGPIPE,
                                         SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                         SIGPROF, SIGIO,   SIGPWR,    SIGSYS};
constexpr std::array kStopSignals{SIGTSTP, SIGTTIN, SIGTTOU};
constexpr int kSignalLimit = 65;  // signal numbers run from 1 to 64 on Linux
constexpr std::size_t kSlots = 4;
constexpr std::array kBackgroundSignals{SIGTTIN, SIGTTOU};

// A guard's hooks, null in a free slot. A handler on one thread may read them while a guard on
// another changes them, so each is read and written whole.
struct Slot {
  std::atomic<void (*)()> undo = nullptr;
  std::atomic<void (*)()> redo = nullptr;
};
// Lock-free, and so safe in a signal handler.
static_assert(std::atomic<void (*)()>::is_always_lock_free);

struct Table {
  std::array<struct sigaction, kSignalLimit> previous{};
  std::array<bool, kSignalLimit> replaced{};
  std::array<Slot, kSlots> hooks{};
  std::array<bool, kSlots> used{};  // handlers do not read this
  std::size_t armed = 0;
  std::size_t failingBackgroundAccess = 0;
};
Table table;
// Guards are made and ended on the main thread and on the sound thread. The handlers never take
// this: one could wait forever for the thread it interrupted.
std::atomic_flag tableBeingChanged = ATOMIC_FLAG_INIT;

class Changing {
 public:
  Changing() {
    while (tableBeingChanged.test_and_set(std::memory_order_acquire)) {
    }
  }
  ~Changing() { tableBeingChanged.clear(std::memory_order_release); }
  Changing(const Changing&) = delete;
  Changing& operator=(const Changing&) = delete;
};

bool isStop(int signal) {
  for (const int stop : kStopSignals) {
    if (signal == stop) return true;
  }
  return false;
}

template <typename Visit>
void forEachCaught(Visit visit) {
  for (const int signal : kFixedEndingSignals) visit(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) visit(signal);
  for (const int signal : kStopSignals) visit(signal);
  visit(SIGCONT);
}

sigset_t caughtSet() {
  sigset_t set;
  ::sigemptyset(&set);
  forEachCaught([&set](int signal) { ::sigaddset(&set, signal); });
  return set;
}

void runHooks(bool undo) {
  for (const Slot& slot : table.hooks) {
    void (*hook)() = (undo ? slot.undo : slot.redo).load();
    if (hook != nullptr) hook();
  }
}

void onSignal(int signal, siginfo_t* info, void* context);

void install(int signal, const sigset_t& caught) {
  struct sigaction ours {};
  ours.sa_sigaction = &onSignal;
  ours.sa_flags = SA_SIGINFO | SA_RESTART;
  // Handlers do not nest: a stop does not cut into an undo, nor SIGCONT into a stop's handler.
  ours.sa_mask = caught;
  ::sigaction(signal, &ours, nullptr);
}

// As if there had been no handler: the default action, which ends or stops the process here.
void takeDefaultAction(int signal) {
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  ::sigaction(signal, &byDefault, nullptr);
  // Blocked in its own handler, so it waits for the unblocking below: raise returns here.
  ::raise(signal);
  // cppcheck-suppress unreachableCode
  sigset_t just;
  ::sigemptyset(&just);
  ::sigaddset(&just, signal);
  ::pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
}

void passOn(int signal, siginfo_t* info, void* context) {
  const struct sigaction& before = table.previous[static_cast<std::size_t>(signal)];
  if ((before.sa_flags & SA_SIGINFO) != 0) {
    before.sa_sigaction(signal, info, context);
  } else if (before.sa_handler == SIG_DFL) {
    if (signal == SIGCONT) return;
    takeDefaultAction(signal);
    install(signal, caughtSet());  // only a stop gets here: ready for the next one
  } else if (before.sa_handler != SIG_IGN) {
    before.sa_handler(signal);
  }
}

void onSignal(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const bool continued = signal == SIGCONT;
  if (!continued) runHooks(true);
  passOn(signal, info, context);
  if (continued || isStop(signal)) runHooks(false);
  errno = savedErrno;
}

bool isIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

void installAll() {
  const sigset_t caught = caughtSet();
  forEachCaught([&caught](int signal) {
    auto& previous = table.previous[static_cast<std::size_t>(signal)];
    ::sigaction(signal, nullptr, &previous);
    table.replaced[static_cast<std::size_t>(signal)] = !isIgnored(previous);
    if (!isIgnored(previous)) install(signal, caught);
  });
}

void restoreAll() {
  forEachCaught([](int signal) {
    const auto i = static_cast<std::size_t>(signal);
    if (table.replaced[i]) ::sigaction(signal, &table.previous[i], nullptr);
    table.replaced[i] = false;
  });
}

// Ignored while any guard wants background access to fail, caught otherwise (unless found
// ignored).
void applyBackgroundAccess() {
  for (const int signal : kBackgroundSignals) {
    if (!table.replaced[static_cast<std::size_t>(signal)]) continue;
    if (table.failingBackgroundAccess != 0) {
      struct sigaction ignore {};
      ignore.sa_handler = SIG_IGN;
      ::sigaction(signal, &ignore, nullptr);
    } else {
      install(signal, caughtSet());
    }
  }
}

}  // namespace

CaughtSignals::Blocked::Blocked() {
  const sigset_t caught = caughtSet();
  ::pthread_sigmask(SIG_BLOCK, &caught, &previous_);
}

CaughtSignals::Blocked::~Blocked() {
  // A signal that came meanwhile is delivered now.
  ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
}

CaughtSignals::CaughtSignals(SignalHooks hooks, BackgroundAccess access) : access_(access) {
  const Blocked blocked;
  const Changing changing;
  while (slot_ < kSlots && table.used[slot_]) ++slot_;
  // A guard without hooks would leave its device or terminal behind on a signal, unseen: more
  // guards at once than the program ever makes (two) is a fault of the program's, made loud.
  if (slot_ == kSlots) std::abort();
  table.hooks[slot_].undo = hooks.undo;
  table.hooks[slot_].redo = hooks.redo;
  table.used[slot_] = true;
  if (table.armed++ == 0) installAll();
  if (access_ == BackgroundAccess::fails) ++table.failingBackgroundAccess;
  applyBackgroundAccess();
}

CaughtSignals::~CaughtSignals() {
  const Blocked blocked;
  const Changing changing;
  table.used[slot_] = false;
  table.hooks[slot_].undo = nullptr;
  table.hooks[slot_].redo = nullptr;
  if (access_ == BackgroundAccess::fails) --table.failingBackgroundAccess;
  if (--table.armed == 0) {
    restoreAll();
  } else {
    applyBackgroundAccess();
  }
}

}  // namespace tolbrix::platform
