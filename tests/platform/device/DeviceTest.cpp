/*
 * Checks which addresses Device::openUrl accepts, what it does with them in each mode, and how a
 * program is started with an address as an argument. Device keeps its settings in static state, so
 * the fixture resets it around each test and puts in a launcher that only notes the argument
 * lists. The ProcessLauncher tests go past Device and start real child processes, whose exit
 * status or output shows what they received. The rest covers the package id, network reachability
 * and the screen sleep timeout, where LogCapture again shows why a value was refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <net/if.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/device/Device.h"
#include "platform/device/NetworkInterfaces.h"
#include "platform/core/ProcessEnvironment.h"
#include "platform/device/ProcessLauncher.h"

namespace {

using fp::Device;
using fp::OpenUrlMode;

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Device::reset();
    // Launch mode in these tests only ever reaches this fake, never a real opener.
    Device::setLauncher([this](const std::vector<std::string>& argv) {
      // The launcher holds a pointer to this fixture, so no openUrl may reach it once the fixture
      // is gone.
      launches.push_back(argv);
      // True tells openUrl that the program started; LauncherThatFailsMakesOpenUrlFalse covers the
      // other answer.
      return true;
    });
  }
  void TearDown() override { Device::reset(); }
  std::vector<std::vector<std::string>> launches;
};

TEST_F(DeviceTest, ShellMetacharactersArriveAsOneArgument) {
  // The spaces are written as %20 because a raw space is refused before any launch. The characters
  // a shell would act on (; $ ( ) & ') are left as they are.
  const std::string url = "https://x.example/a;rm%20-rf%20~%20$(id)&x='y'";
  Device::setOpenUrlMode(OpenUrlMode::Launch);
  EXPECT_TRUE(Device::openUrl(url));
  ASSERT_EQ(launches.size(), 1u);
  // Comparing the whole list catches an address that was split, quoted or escaped: there must be
  // two entries, the program and the unchanged address.
  EXPECT_EQ(launches[0], (std::vector<std::string>{"xdg-open", url}));
}

TEST_F(DeviceTest, OnlyWebAndStoreAddressesAreHandedOn) {
  struct Case {
    const char* url;
    bool accepted;
    const char* reason;  // a fragment of the log line for refusals
  };
  // Most refused rows break one rule in an otherwise good address: port 99999 is above the highest
  // port 65535, "%4" lacks its second hex digit, and "1com.x" starts a package name with a digit.
  // Accepted rows leave the reason empty because it is not read for them.
  const Case cases[] = {
      {"https://x.example/a;rm%20-rf%20~%20$(id)", true, ""},
      {"https://x.example:8080/a/b.html?x=1&y=%2F#top", true, ""},
      {"https://1.2.3.4/", true, ""},
      {"https://[::1]/", true, ""},
      {"https://x.example/a b", false, "a space"},
      {"https://x.example/?q=a b", false, "a space"},
      {"https://x.example/\xe2\x80\x8b", false, "not percent-encoded"},
      {"https://x.exa$(id)mple/", false, "malformed host"},
      {"https://x\xe2\x80\x8b.example/", false, "malformed host"},
      {"https://-x.example/", false, "malformed host"},
      {"https://x..example/", false, "malformed host"},
      {"https://[zz]/", false, "malformed host"},
      {"https://x.example:99999/", false, "port"},
      {"https://x.example:/", false, "port"},
      {"https://x.example/%4", false, "percent"},
      {"https://x.example/%zz", false, "percent"},
      {"https://x.example/a\"b", false, "'\"'"},
      {"https://x.example/<b>", false, "'<'"},
      {"market://details?id=com.fourpaths.game&referrer=menu", true, ""},
      {"market://search?q=four%20paths", true, ""},
      {"market://dev?id=5700313618786177705", true, ""},
      {"market://details", false, "market:"},
      {"market://details?id=", false, "package"},
      {"market://details?id=1com.x", false, "package"},
      {"market://details?id=com.x;rm", false, "package"},
      {"market://details?id=com.x $(id)", false, "a space"},
      {"market://anything at all", false, "market:"},
      {"market://install?id=com.x", false, "market:"},
      {"http://x.example", true, ""},
      {"HTTPS://X.EXAMPLE/Path?q=1#f", true, ""},
      {"https://[2001:db8::1]:8443/x", true, ""},
      {"market://details?id=com.fourpaths.game", true, ""},
      {"file:///etc/passwd", false, "'file:' is not allowed"},
      {"javascript:alert(1)", false, "'javascript:' is not allowed"},
      {"data:text/html,<script>x</script>", false, "'data:' is not allowed"},
      {"ftp://x.example/f", false, "'ftp:' is not allowed"},
      {"", false, "empty"},
      {"x.example/no-scheme", false, "scheme"},
      {"-https://x.example", false, "scheme"},
      {"--help", false, "scheme"},
      {"https:x.example", false, "'//' must follow"},
      {"https:///path", false, "no host"},
      {"market://", false, "no host"},
      {"https://user@evil.example/", false, "user name"},
      {"https://x.example\\@y/", false, "malformed host"},
      {"https://x exam.ple/", false, "malformed host"},
      {"https://x.example/\nSet-Cookie: a", false, "control character"},
      {"https://x.example/\ttab", false, "control character"},
      {"https://x.example/\x7f", false, "control character"},
  };
  Device::setOpenUrlMode(OpenUrlMode::Launch);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    // launches gathers over the whole test, so it is emptied for each row; the log capture is new
    // for each row too. That lets the checks below speak of this address alone.
    launches.clear();
    fp::LogCapture log;
    EXPECT_EQ(Device::openUrl(c.url), c.accepted);
    EXPECT_EQ(launches.size(), c.accepted ? 1u : 0u);
    if (!c.accepted) {
      // Exactly one line per refusal, and the assert also guards the lines()[0] reads that follow.
      ASSERT_EQ(log.lines().size(), 1u);
      EXPECT_EQ(log.lines()[0].level, fp::LogLevel::Warning);
      EXPECT_NE(log.lines()[0].text.find("openUrl: refused"), std::string::npos) << log.lines()[0].text;
      EXPECT_NE(log.lines()[0].text.find(c.reason), std::string::npos) << log.lines()[0].text;
    }
  }
}

TEST_F(DeviceTest, RefusalLogLineCannotBeForged) {
  fp::LogCapture log;
  // Written raw, the line break would start a second log line that looks like a successful opening
  // of another address.
  EXPECT_FALSE(Device::openUrl("javascript:x\n[info] openUrl: opened 'https://bank.example'"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].text.find('\n'), std::string::npos);
  // The line break must show up as the four characters \x0a, so the log still tells what was in
  // the address.
  EXPECT_NE(log.lines()[0].text.find("\\x0a"), std::string::npos) << log.lines()[0].text;
}

TEST_F(DeviceTest, OverlongAddressIsRefused) {
  // 18 characters and then 3000 make 3018, over the limit of 2048. The address is well formed
  // otherwise, so length is the one reason to refuse it.
  std::string url = "https://x.example/" + std::string(3000, 'a');
  fp::LogCapture log;
  EXPECT_FALSE(Device::openUrl(url));
  EXPECT_TRUE(log.contains("longer than 2048"));
}

TEST_F(DeviceTest, RecordModeRecordsAndLaunchesNothing) {
  // The test sets no mode itself: Record is what reset() in SetUp leaves.
  EXPECT_EQ(Device::openUrlMode(), OpenUrlMode::Record);  // the safe default
  fp::LogCapture log;
  EXPECT_TRUE(Device::openUrl("https://a.example/1"));
  EXPECT_TRUE(Device::openUrl("market://details?id=com.other.app"));
  // The address rules hold in Record mode as well, and a refused address must not appear in the
  // list compared below.
  EXPECT_FALSE(Device::openUrl("file:///x"));
  // Recorded addresses keep the order of the calls.
  EXPECT_EQ(Device::openedUrls(),
            (std::vector<std::string>{"https://a.example/1", "market://details?id=com.other.app"}));
  EXPECT_TRUE(launches.empty());
  EXPECT_TRUE(log.contains("openUrl: recorded 'https://a.example/1'"));
  Device::clearOpenedUrls();
  EXPECT_TRUE(Device::openedUrls().empty());
}

TEST_F(DeviceTest, RefuseModeOpensAndRecordsNothing) {
  Device::setOpenUrlMode(OpenUrlMode::Refuse);
  fp::LogCapture log;
  // This address passes in the other modes, so the false comes from the mode and not from the
  // address.
  EXPECT_FALSE(Device::openUrl("https://a.example/"));
  EXPECT_TRUE(Device::openedUrls().empty());
  EXPECT_TRUE(launches.empty());
  EXPECT_TRUE(log.contains("opening addresses is turned off"));
}

TEST_F(DeviceTest, LauncherThatFailsMakesOpenUrlFalse) {
  Device::setOpenUrlMode(OpenUrlMode::Launch);
  Device::setLauncher([](const std::vector<std::string>&) { return false; });
  fp::LogCapture log;
  // The address is accepted and handed to the launcher; openUrl passes the launcher's failure on
  // to its caller and logs it.
  EXPECT_FALSE(Device::openUrl("https://a.example/"));
  EXPECT_TRUE(log.contains("could not open"));
}

// The spawn path itself: a real child receives the address as its one argument, byte for byte.
TEST(ProcessLauncherTest, ArgumentReachesTheChildUnchanged) {
  // openUrl would refuse this text for its raw spaces. spawn gets it directly, so the test covers
  // argument passing without the address rules.
  const std::string url = "https://x.example/a;rm -rf ~ $(id) `id` \"q\" 'q' | & > <";
  // The process id in the name keeps test processes that run at the same time from writing to the
  // same file.
  auto out = std::filesystem::temp_directory_path() / ("fp_launch_" + std::to_string(getpid()));
  std::string error;
  // With sh -c, the word after the script becomes $0, so the address is $1 and the output path is
  // $2. The script writes the argument count, a bar and $1: an address passed whole gives "2|" and
  // the address, while one split at its spaces would give a higher count.
  pid_t pid = fp::ProcessLauncher::spawn(
      {"sh", "-c", "printf '%s|%s' \"$#\" \"$1\" > \"$2\"", "sh", url, out.string()}, error);
  // Only a real process id may go on to wait, so a failed start ends the test here.
  ASSERT_GT(pid, 0) << error;
  // The child writes the file, so it must have ended before the file is read.
  EXPECT_EQ(fp::ProcessLauncher::wait(pid), 0);
  std::ifstream in(out);
  std::stringstream got;
  got << in.rdbuf();
  std::filesystem::remove(out);
  EXPECT_EQ(got.str(), "2|" + url);
}

// A started program gets the player's environment, not what the game set for its own libraries.
TEST(ProcessLauncherTest, TheChildGetsThePlayersEnvironment) {
  // The variable must be missing from the player's environment at first; otherwise the child could
  // rightly receive it.
  unsetenv("FP_LAUNCH_TEST_OURS");
  setenv("FP_LAUNCH_TEST_PLAYERS", "theirs", 1);
  ASSERT_TRUE(fp::ProcessEnvironment::setForOwnLibraries("FP_LAUNCH_TEST_OURS", "/dev/null"));
  std::string error;
  // ${NAME+set} expands to "set" even when the variable exists but is empty, so test -z passes
  // only if it is absent. The child exits with 0 only if that holds and the player's variable
  // still has its value.
  pid_t pid = fp::ProcessLauncher::spawn(
      {"sh", "-c", "test -z \"${FP_LAUNCH_TEST_OURS+set}\" && test \"$FP_LAUNCH_TEST_PLAYERS\" = theirs"}, error);
  ASSERT_GT(pid, 0) << error;
  EXPECT_EQ(fp::ProcessLauncher::wait(pid), 0) << "the child saw the game's variable or lost the player's";
  unsetenv("FP_LAUNCH_TEST_PLAYERS");
}

TEST(ProcessLauncherTest, MissingProgramIsAnErrorNotACrash) {
  std::string error;
  // No process id comes back from a detached start, so a program that cannot be found has to show
  // in the return value and in the error text.
  EXPECT_FALSE(fp::ProcessLauncher::spawnDetached({"fp-no-such-program-here"}, error));
  EXPECT_NE(error.find("cannot start fp-no-such-program-here"), std::string::npos) << error;
  EXPECT_TRUE(fp::ProcessLauncher::spawnDetached({"true"}, error)) << error;
}

TEST(DevicePackageTest, PackageIdIsTheBuildSetting) {
  // FP_PACKAGE_ID is a macro set outside this code, so the test follows whatever id the build uses
  // and asks only that it contains a dot.
  EXPECT_EQ(Device::packageId(), FP_PACKAGE_ID);
  EXPECT_NE(Device::packageId().find('.'), std::string_view::npos);
}

TEST_F(DeviceTest, ReachabilityOverrideWinsOverTheRealCheck) {
  Device::setReachabilityOverride(false);
  EXPECT_EQ(Device::reachability(), fp::NetworkReachability::NotReachable);
  Device::setReachabilityOverride(true);
  EXPECT_EQ(Device::reachability(), fp::NetworkReachability::ReachableViaLocalAreaNetwork);
  // nullopt removes the override, and reachability() goes back to asking the machine.
  Device::setReachabilityOverride(std::nullopt);
  EXPECT_FALSE(Device::reachabilityOverride());
  auto real = Device::reachability();  // whatever this machine has; it must answer
  // Comparing the two answers, not expecting one of them, lets the test pass on machines with and
  // without a network.
  EXPECT_EQ(real == fp::NetworkReachability::ReachableViaLocalAreaNetwork, fp::NetworkInterfaces::anyUsable());
}

TEST(NetworkInterfacesTest, OnlyUpRunningNonLoopbackInterfacesWithAnIpAddressCount) {
  struct Case {
    const char* name;
    unsigned flags;
    int family;
    bool usable;
  };
  const unsigned live = IFF_UP | IFF_RUNNING;
  // Each unusable row differs from the "ipv4" row in one point: a flag missing, the loopback flag
  // added, or another address family. A failure therefore names the condition that broke.
  const Case cases[] = {
      {"ipv4", live, AF_INET, true},
      {"ipv6", live, AF_INET6, true},
      {"down", IFF_RUNNING, AF_INET, false},
      {"no carrier", IFF_UP, AF_INET, false},
      {"loopback", live | IFF_LOOPBACK, AF_INET, false},
      {"link layer only", live, AF_PACKET, false},
      {"no address", live, AF_UNSPEC, false},
  };
  for (const auto& c : cases) EXPECT_EQ(fp::NetworkInterfaces::isUsable(c.flags, c.family), c.usable) << c.name;
}

TEST_F(DeviceTest, ScreenSleepTimeoutKeepsValidValuesOnly) {
  EXPECT_EQ(Device::screenSleepTimeout(), Device::SystemSetting);
  Device::setScreenSleepTimeout(Device::NeverSleep);
  EXPECT_EQ(Device::screenSleepTimeout(), Device::NeverSleep);
  Device::setScreenSleepTimeout(30);
  EXPECT_EQ(Device::screenSleepTimeout(), 30);
  fp::LogCapture log;
  // A refused value leaves the earlier one in place, so 30 stays and the timeout does not fall
  // back to the system setting.
  Device::setScreenSleepTimeout(-7);
  EXPECT_EQ(Device::screenSleepTimeout(), 30);
  EXPECT_TRUE(log.contains("-7 is not a timeout"));
}

}  // namespace
