# The sound thread and what it shares with the run, under ThreadSanitizer built with clang 16,
# warnings as errors: sound_tests, platform_tests, frame_tests and the sound binary tests, whose
# binary is built with it too. The first race reported ends its suite, and fails the step.
#
# Left out, by name: tests that fork a run and end or stop it by a signal. ThreadSanitizer takes
# the signal handlers over and runs the program's own only later, so that these children, waiting
# for a key or stopped, do not end within the tests' patience:
#   SpeakerStopTest.AStopTurnsTheSpeakerOffAndTheNextToneSoundsAfterContinuing (SIGTSTP, SIGCONT)
#   AwaitKeyTest.TwoRunsSharingTheTerminalLeaveItAsItWas (SIGTERM to two runs waiting for a key)
#   Orders/TwoWaitingRunsTest.LeaveTheTerminalAsItWasWhicheverEndsFirst/* (the same)
# And the comparison of every plain form with the general reading: one thread, nothing shared,
# and minutes under ThreadSanitizer (the other builds run it):
#   Months/PlainFormsTest.*
# packages: cmake g++ libgtest-dev libasound2 clang-16 libclang-rt-16-dev llvm
set -euo pipefail
source .ci/lib.sh
clang=$(clang_tool clang++)
build=build-ci-tsan
suites=(sound/sound_tests platform/platform_tests frame/frame_tests sound/sound_binary_tests)
left_out=(
  SpeakerStopTest.AStopTurnsTheSpeakerOffAndTheNextToneSoundsAfterContinuing
  AwaitKeyTest.TwoRunsSharingTheTerminalLeaveItAsItWas
  Orders/TwoWaitingRunsTest.LeaveTheTerminalAsItWasWhicheverEndsFirst/*
  Months/PlainFormsTest.*
)
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$clang" \
  -DTOLBRIX_SANITIZE_THREAD=ON -DTOLBRIX_WERROR=ON "${line_tables_only[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${suites[@]##*/}"

# The tests send SIGSEGV, SIGBUS and SIGFPE themselves. A report names its source lines only with
# a symbolizer given by its real path: the runtime refuses the usual symbolic link.
options=halt_on_error=1:second_deadlock_stack=1:handle_segv=0:handle_sigbus=0:handle_sigfpe=0
if symbolizer=$(clang_tool llvm-symbolizer); then
  options+=:external_symbolizer_path=$(readlink -f "$symbolizer")
fi
export TSAN_OPTIONS=$options
filter=-$(IFS=: && echo "${left_out[*]}")
for suite in "${suites[@]}"; do
  echo "--- ${suite##*/}"
  # A hang fails the step instead of holding it.
  timeout 600 "$build/src/$suite" --gtest_filter="$filter" --gtest_brief=1
done
