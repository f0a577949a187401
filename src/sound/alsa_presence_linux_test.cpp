/*
 * Checks alsaMayFindADevice against made-up machines, so that the answer depends on neither the
 * files nor the environment of the host. Each case lists files, empty folders and variables; the
 * test body builds them under a scratch root, fills the environment map and compares the answer
 * with mayPlay. The map is shared by the whole file because the function takes a plain function
 * pointer, which cannot carry state, so each run replaces its contents before the call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "sound/alsa_device_linux.h"
#include "testing/posix/sound_setup.h"

namespace tolbrix::sound {
namespace {

namespace fs = std::filesystem;

// The environment the function under test reads, instead of the process's own.
std::map<std::string, std::string> environment;

// Like getenv, gives null for a name that is not set. The pointer leads into the map's own string,
// so it holds only until the map is next assigned.
char* fakeGetenv(const char* name) {
  const auto found = environment.find(name);
  return found == environment.end() ? nullptr : found->second.data();
}

struct SetupCase {
  const char* name;
  std::vector<std::string> files;    // made under the root, each with a line in it
  std::vector<std::string> folders;  // made empty under the root
  std::map<std::string, std::string> environment;
  bool mayPlay;
  friend void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.name; }
};

class AlsaPresenceTest : public ::testing::TestWithParam<SetupCase> {
 protected:
  void SetUp() override { fs::create_directories(root_ / "home"); }

  // Declared before root_, whose initializer reads its path.
  tolbrix::testing::ScratchFolder scratch_;
  fs::path root_ = scratch_.path();
};

TEST_P(AlsaPresenceTest, LoadsTheLibraryOnlyWhereSomethingCouldPlay) {
  for (const std::string& file : GetParam().files) {
    // The leading slash goes because joining an absolute path would discard root_:
    // /etc/asound.conf becomes etc/asound.conf and lands under the scratch folder.
    fs::create_directories((root_ / file.substr(1)).parent_path());
    std::ofstream(root_ / file.substr(1)) << "pcm.!default null\n";
  }
  for (const std::string& folder : GetParam().folders)
    fs::create_directories(root_ / folder.substr(1));
  environment = GetParam().environment;
  // emplace leaves a HOME that the case itself sets, such as the one of 5000 slashes, untouched.
  environment.emplace("HOME", "/home");
  EXPECT_EQ(alsaMayFindADevice(root_.c_str(), &fakeGetenv), GetParam().mayPlay);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, AlsaPresenceTest,
    ::testing::Values(
        SetupCase{"NothingAtAll", {}, {}, {}, false},
        SetupCase{"EmptyFolders", {}, {"/etc/alsa/conf.d", "/dev/snd"}, {}, false},
        SetupCase{"ConfigPathSet", {}, {}, {{"ALSA_CONFIG_PATH", "/x"}}, true},
        SetupCase{"ConfigDirSet", {}, {}, {{"ALSA_CONFIG_DIR", "/x"}}, true},
        SetupCase{"SystemFile", {"/etc/asound.conf"}, {}, {}, true},
        SetupCase{"UsrEtcFile", {"/usr/etc/asound.conf"}, {}, {}, true},
        SetupCase{"PluginFolder", {"/etc/alsa/conf.d/50-pipewire.conf"}, {}, {}, true},
        SetupCase{"StateFolder", {"/var/lib/alsa/conf.d/x.conf"}, {}, {}, true},
        SetupCase{"UsersFile", {"/home/.asoundrc"}, {}, {}, true},
        SetupCase{"UsersConfigFolder", {"/home/.config/alsa/asoundrc"}, {}, {}, true},
        SetupCase{
            "ConfigHomeElsewhere", {"/cfg/alsa/asoundrc"}, {}, {{"XDG_CONFIG_HOME", "/cfg"}}, true},
        SetupCase{"ConfigHomeElsewhereHidesTheDefault",
                  {"/home/.config/alsa/asoundrc"},
                  {},
                  {{"XDG_CONFIG_HOME", "/cfg"}},
                  false},
        SetupCase{"SoundCard", {"/dev/snd/controlC0"}, {}, {}, true},
        // Cut short, the name would be the root's, a folder with entries.
        SetupCase{"AHomeLongerThanAnyPathNamesNothing",
                  {},
                  {},
                  {{"HOME", std::string(5000, '/')}},
                  false}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tolbrix::sound
