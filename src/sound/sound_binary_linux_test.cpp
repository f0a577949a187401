// The real program, run with ALSA pointed at test configurations: what the device is given, and
// that no configuration can change the exit status or hold the run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/speaker.h"
#include "sound/alsa_device_linux.h"
#include "testing/captured_tones.h"
#include "testing/posix/sound_setup.h"
#include "testing/posix/speaker_check.h"
#include "testing/run_binary.h"

namespace tolbrix::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using frame::kTicksPerSecond;

constexpr const char* kBadDate = "13/01/1990";
constexpr const char* kBadDateOutput = "\r\nIllegal date !.... specify MM/DD/YYYY\r\n\r\n";
// Both tones: 6 ticks.
constexpr double kTonesSeconds = 6 / kTicksPerSecond;

// The tests below need the sound library itself.
#define SKIP_WITHOUT_SOUND_LIBRARY()                                                    \
  if (const std::string why = testing::reasonToSkipWithoutSoundLibrary(); !why.empty()) \
  GTEST_SKIP() << why

// In a session of its own, so that no bell can stand in for the device under test.
ProcessResult runTolbrix(const std::string& argument, const std::vector<std::string>& env) {
  RunOptions options;
  options.environment = env;
  options.ownSession = true;
  return runBinary(binaryUnderTest(), {argument}, options);
}

std::int64_t samplesOf(double ticks, unsigned rate) {
  return std::llround(ticks * rate / kTicksPerSecond);
}

TEST(CapturedAlsaTest, ABadDatePlaysTwoTicksOf1000HzThenAtOnceFourTicksOf500Hz) {
  SKIP_WITHOUT_SOUND_LIBRARY();
  const ScratchFolder folder;
  const fs::path wav = folder.path() / "tones.wav";
  const ProcessResult run = runTolbrix(kBadDate, {folder.alsaConfig(captureConfig(wav))});
  EXPECT_EQ(run.out, kBadDateOutput);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_GE(run.elapsed.count(), kTonesSeconds) << "the run ended before the tones";

  const std::optional<Capture> capture = readWav(wav.string());
  ASSERT_TRUE(capture.has_value());
  ASSERT_EQ(capture->channels, 1U);
  const unsigned rate = capture->rate;
  const std::int64_t millisecond = rate / 1000;
  // The first tone starts at the player's next tick.
  EXPECT_LE(leadingSilence(capture->samples), samplesOf(1, rate) + millisecond);
  for (const std::int16_t sample : capture->samples) ASSERT_LE(std::abs(sample), 32768 / 4);

  const std::vector<MeasuredTone> tones = measureTones(capture->samples, rate);
  ASSERT_EQ(tones.size(), 2U);
  EXPECT_NEAR(tones[0].frequency, 1000, 20);
  EXPECT_LE(std::abs(tones[0].length - samplesOf(2, rate)), millisecond) << tones[0].length;
  EXPECT_NEAR(tones[1].frequency, 500, 10);
  EXPECT_LE(std::abs(tones[1].length - samplesOf(4, rate)), millisecond) << tones[1].length;
  EXPECT_EQ(tones[1].first, tones[0].first + tones[0].length);  // no gap
  // Nothing after the second tone.
  EXPECT_EQ(tones[1].first + tones[1].length, static_cast<std::int64_t>(capture->samples.size()));
}

// Stopped during the tones for longer than their time and then continued, the run still lets the
// device take both tones before it ends.
TEST(CapturedAlsaTest, AStopDuringTheTonesLosesNoneOfThem) {
  SKIP_WITHOUT_SOUND_LIBRARY();
  const ScratchFolder folder;
  const fs::path wav = folder.path() / "tones.wav";
  RunOptions options;
  options.environment = {folder.alsaConfig(captureConfig(wav))};
  options.ownSession = true;
  const ProcessResult run = runBinary(
      "/bin/sh",
      {"-c", R"("$0" "$1" & p=$!; sleep 0.1; kill -STOP $p; sleep 1; kill -CONT $p; wait $p)",
       binaryUnderTest(), kBadDate},
      options);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, kBadDateOutput);
  const std::optional<Capture> capture = readWav(wav.string());
  ASSERT_TRUE(capture.has_value()) << "the device got nothing";
  EXPECT_EQ(measureTones(capture->samples, capture->rate).size(), 2U);
}

// Devices that cannot play: ALSA must stay quiet about them and nobody waits for the tones.
class NoSoundCardTest : public ::testing::TestWithParam<const char*> {};

TEST_P(NoSoundCardTest, ABadDateWritesOnlyTheNoticeAndDoesNotWaitForTheTones) {
  if (machineHasASpeaker()) GTEST_SKIP() << "this machine's speaker would play the tones";
  const ScratchFolder folder;
  const ProcessResult run = runTolbrix(kBadDate, {folder.alsaConfig(GetParam())});
  EXPECT_EQ(run.out, kBadDateOutput);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_LT(run.elapsed.count(), kTonesSeconds * 0.9);
}

INSTANTIATE_TEST_SUITE_P(
    Configurations, NoSoundCardTest,
    ::testing::Values("pcm.!default { type hw card 7 }\n",  // no such card
                      "",                                   // no default device at all
                      // The system's configuration, which reports a missing card loudly.
                      "</usr/share/alsa/alsa.conf>\npcm.!default { type plug slave.pcm \"hw:7,0\" "
                      "}\n"));  // a plugin over none

// A sound setup that breaks in the worst ways: the run still writes its notice at once, exits 0
// and ends soon after the tones' time (a sound thread stuck in the library is left behind).
struct HostileSetup {
  const char* name;
  std::string (*environment)(const ScratchFolder& folder);
  friend void PrintTo(const HostileSetup& s, std::ostream* os) { *os << s.name; }
};

class HostileSoundSetupTest : public ::testing::TestWithParam<HostileSetup> {
 protected:
  ProcessResult runBadDate(StandardOutput output = StandardOutput::pipe) {
    RunOptions options;
    options.environment = {GetParam().environment(folder_)};
    options.ownSession = true;
    options.output = output;
    options.patience = 20s;
    return runBinary(binaryUnderTest(), {kBadDate}, options);
  }

  const ScratchFolder folder_;
};

TEST_P(HostileSoundSetupTest, NeitherChangesTheExitStatusNorHoldsTheRun) {
  SKIP_WITHOUT_SOUND_LIBRARY();
  const ProcessResult run = runBadDate();
  EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, kBadDateOutput);
  EXPECT_EQ(run.err, "");
  // The run gives the sound thread 0.42 s after the tones' end (one tick of lead-in, six of
  // tones), about 0.8 s in all; 2 s leaves room for a loaded machine, far from the 20 s at which
  // the runner would kill a run that hangs.
  EXPECT_LT(run.elapsed, 2s);
  // The notice comes while the tones' time runs, not after a device has been waited for.
  EXPECT_LT(run.firstOutput, run.elapsed - 200ms);
}

// A run that leaves a stuck sound thread behind ends without unwinding: what it has to say about
// its output must be on standard error by then.
TEST_P(HostileSoundSetupTest, AWriteErrorIsStillSaid) {
  SKIP_WITHOUT_SOUND_LIBRARY();
  const ProcessResult run = runBadDate(StandardOutput::devFull);
  EXPECT_EQ(run.signal, 0) << strsignal(run.signal);
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_EQ(run.err, "tolbrix: write error: No space left on device\n");
  EXPECT_LT(run.elapsed, 2s);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, HostileSoundSetupTest,
    ::testing::Values(
        HostileSetup{"FilePluginIntoAClosedPipe",
                     [](const ScratchFolder& folder) {
                       return folder.alsaConfig(
                           "pcm.!default { type file slave.pcm { type null } file \"|true\" "
                           "format \"raw\" }\n");
                     }},
        HostileSetup{"ConfigurationWithoutEnd",
                     [](const ScratchFolder& /*folder*/) {
                       return std::string("ALSA_CONFIG_PATH=/dev/zero");
                     }},
        HostileSetup{"ConfigurationNobodyWrites",
                     [](const ScratchFolder& folder) {
                       const fs::path fifo = folder.path() / "fifo.conf";
                       ::mkfifo(fifo.c_str(), 0600);
                       return "ALSA_CONFIG_PATH=" + fifo.string();
                     }}),
    [](const auto& param) { return std::string(param.param.name); });

struct LoadingCase {
  const char* argument;
  bool loadsAlsa;
  friend void PrintTo(const LoadingCase& c, std::ostream* os) { *os << c.argument; }
};

class AlsaLoadingTest : public ::testing::TestWithParam<LoadingCase> {};

TEST_P(AlsaLoadingTest, OnlyABadDateLoadsTheSoundLibrary) {
  SKIP_WITHOUT_SOUND_LIBRARY();
  const ScratchFolder folder;
  const ProcessResult run =
      runTolbrix(GetParam().argument,
                 {folder.alsaConfig(captureConfig(folder.path() / "tones.wav")), "LD_DEBUG=libs"});
  EXPECT_EQ(run.err.find("libasound.so.2") != std::string::npos, GetParam().loadsAlsa) << run.err;
  EXPECT_EQ(run.exitCode, 0);
}

INSTANTIATE_TEST_SUITE_P(Dates, AlsaLoadingTest,
                         ::testing::Values(LoadingCase{"12/25/1990", false},
                                           LoadingCase{kBadDate, true}));

}  // namespace
}  // namespace tolbrix::testing
