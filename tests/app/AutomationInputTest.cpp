// Automation lines that are not what they should be: each gets an error answer that says what was
// wrong and the script goes on; an answer is sent only once what it reports is saved.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <atomic>
#include <chrono>
#include <map>
#include <random>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A run that could not be started keeps status -1 and no answers, so the size checks in the tests
// fail first.
struct ScriptRun {
  int status = -1;
  std::vector<json> answers;
};

// The process id keeps test programs running side by side apart, and `name` keeps the tests of one
// program apart. Whatever an earlier process with the same id left behind is removed, so the game
// starts without saved settings.
fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("fp-autoinput-" + std::to_string(::getpid()) + "-" + name);
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs the game on a script written to a file and reads every answer line.
ScriptRun runScript(const std::string& script, const fs::path& dir, const std::string& extra = "--level 1") {
  // The temporary stream is closed at the end of this statement, so the whole script is on disk
  // before the game opens it.
  std::ofstream(dir / "script.jsonl") << script;
  std::string cmd = std::string(FP_FOURPATHS_BIN) + " --script " + (dir / "script.jsonl").string() +
                    " --data-dir " + (dir / "data").string() + " " + extra + " 2>/dev/null";
  ScriptRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::string out;
  char buf[4096];
  while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  // pclose waits for the game to end, and WEXITSTATUS takes the exit code out of the wait status.
  r.status = WEXITSTATUS(pclose(p));
  std::istringstream lines(out);
  // Parsing does not throw here: a line that is not JSON still takes its place in the list, so
  // answer i keeps belonging to script line i + 1.
  for (std::string line; std::getline(lines, line);) r.answers.push_back(json::parse(line, nullptr, false));
  return r;
}

// The seven bad lines cover a "cmd" of the wrong type, a missing one, a line that is no object,
// one that is no JSON and a bad argument. The eighth is good and shows that the script was still
// being read.
TEST(AutomationInput, LinesWithoutAUsableCommandAreAnsweredAndTheScriptGoesOn) {
  fs::path dir = scratch("cmd");
  ScriptRun r = runScript(
      "{\"cmd\": 1}\n{\"cmd\": null}\n{\"cmd\": [\"frames\"]}\n{\"n\": 3}\n[1, 2]\nnot json\n"
      "{\"cmd\": \"frames\", \"n\": \"ten\"}\n{\"cmd\": \"time\"}\n",
      dir);
  ASSERT_EQ(r.answers.size(), 8u);
  for (size_t i = 0; i < 7; ++i) {
    // The fallbacks are the wrong values on purpose: an answer without "ok" reads as true and one
    // without "line" as 0, so a missing field fails too.
    EXPECT_EQ(r.answers[i].value("ok", true), false) << r.answers[i].dump();
    EXPECT_EQ(r.answers[i].value("line", 0), int(i + 1)) << r.answers[i].dump();
  }
  EXPECT_EQ(r.answers[0]["error"], "\"cmd\" must be a text naming a command, got an integer");
  EXPECT_EQ(r.answers[3]["error"], "\"cmd\" is missing");
  EXPECT_EQ(r.answers[6]["error"], "\"n\" must be a whole number from 0 to 1000000, got \"ten\"");
  EXPECT_EQ(r.answers[7]["ok"], true);
  // One failed line is enough for exit status 1, even though the last command succeeded.
  EXPECT_EQ(r.status, 1);
  fs::remove_all(dir);
}

struct Nonsense {
  const char* line;
  const char* error;
};

// Each case is one script line, so the error of case i must name line i + 1. The lines after the
// cases check that none of them left a trace.
TEST(AutomationInput, NonsenseValuesAreErrorsThatSayWhatWasWrong) {
  const Nonsense cases[] = {
      {R"({"cmd": "frames", "n": -5})", "\"n\" must be a whole number from 0 to 1000000, got -5"},
      {R"({"cmd": "frames", "n": 1e300})", "\"n\" must be a whole number from 0 to 1000000, got 1e+300"},
      {R"({"cmd": "frames", "n": 2.5})", "\"n\" must be a whole number from 0 to 1000000, got 2.5"},
      {R"({"cmd": "seconds", "s": -1})", "\"s\" must be a number from 0 to 10000, got -1"},
      {R"({"cmd": "seconds", "s": 1e300})", "\"s\" must be a number from 0 to 10000, got 1e+300"},
      {R"({"cmd": "set", "key": "Hint", "value": 99999999999})",
       "\"value\" must be a whole number from -2147483648 to 2147483647, got 99999999999"},
      {R"({"cmd": "set", "key": "Hint", "value": 1e300})",
       "\"value\" must be a whole number from -2147483648 to 2147483647, got 1e+300"},
      {R"({"cmd": "set", "key": "Hint", "value": "3"})",
       "\"value\" must be a whole number from -2147483648 to 2147483647, got \"3\""},
      {R"({"cmd": "set", "key": "Hint"})", "\"value\" is missing"},
      {R"({"cmd": "set", "value": 3})", "\"key\" is missing"},
      {R"({"cmd": "set", "key": "", "value": 3})", "\"key\" must not be empty"},
      {R"({"cmd": "set", "key": 7, "value": 3})", "\"key\" must be a text, got an integer"},
      {R"({"cmd": "setting"})", "\"key\" is missing"},
      {R"({"cmd": "down", "x": "left", "y": 3})", "\"x\" must be a number from -1000000 to 1000000, got \"left\""},
      {R"({"cmd": "down", "world": [1]})", "\"world\" must be [x, y] in world units"},
      {R"({"cmd": "up", "x": 1, "y": 2, "frames": -1})", "\"frames\" must be a whole number from 0 to 1000000, got -1"},
      {R"({"cmd": "load", "scene": "Nowhere"})", "scene 'Nowhere' cannot be loaded (see the log)"},
      {R"({"cmd": "load", "scene": "../../outside/evil"})",
       "the scene name '../../outside/evil' is refused: it must stay inside the content folder (no '..', no "
       "leading '/')"},
      {R"({"cmd": "load"})", "\"scene\" is missing"},
      {R"({"cmd": "object", "path": 3})", "\"path\" must be a text, got an integer"},
  };
  std::string script;
  for (const Nonsense& c : cases) script += std::string(c.line) + "\n";
  // A key of ten million bytes must be refused by its length. The expected error gives that length
  // and does not repeat the key.
  script += std::string(R"({"cmd": "set", "key": ")") + std::string(10'000'000, 'k') + R"(", "value": 1})" "\n";
  script += R"({"cmd": "setting", "key": "Hint"})" "\n" R"({"cmd": "scene"})" "\n";
  fs::path dir = scratch("nonsense");
  ScriptRun r = runScript(script, dir);
  const size_t n = std::size(cases);
  // One answer per case, then the oversized key, the "setting" query and the "scene" query, at
  // indexes n, n + 1 and n + 2.
  ASSERT_EQ(r.answers.size(), n + 3);
  for (size_t i = 0; i < n; ++i) {
    EXPECT_EQ(r.answers[i].value("ok", true), false) << cases[i].line;
    EXPECT_EQ(r.answers[i].value("error", ""), cases[i].error) << cases[i].line;
    EXPECT_EQ(r.answers[i].value("line", 0), int(i + 1)) << cases[i].line;
  }
  EXPECT_EQ(r.answers[n]["error"], "\"key\" is longer than 256 bytes (10000000)");
  EXPECT_EQ(r.answers[n + 1]["value"], 2);  // the first-run stock: no bad set reached the store
  EXPECT_EQ(r.answers[n + 2]["name"], "GamePlay");  // no failed load changed the scene
  fs::remove_all(dir);
}

TEST(AutomationInput, APressThatReachesNoListenerIsAnErrorNotAnOk) {
  // The level-complete panel is hidden while a level is played: its buttons take no click.
  fs::path dir = scratch("press");
  // Two frames run before the first press. The refused press is the second line of the script,
  // hence "line" 2 in answer 1.
  ScriptRun r = runScript(
      R"({"cmd": "frames", "n": 2})" "\n"
      R"({"cmd": "press", "path": "UI/Level Complete/Panel/Claim Button"})" "\n"
      R"({"cmd": "press", "path": "UI/Safe Area/Hint Button"})" "\n",
      dir);
  ASSERT_EQ(r.answers.size(), 3u);
  EXPECT_EQ(r.answers[1].value("ok", true), false) << r.answers[1].dump();
  EXPECT_EQ(r.answers[1].value("error", ""),
            "the button at 'UI/Level Complete/Panel/Claim Button' took no click: it is not active");
  EXPECT_EQ(r.answers[1].value("line", 0), 2);
  EXPECT_EQ(r.answers[2].value("ok", false), true) << r.answers[2].dump();  // a live button still answers ok
  fs::remove_all(dir);
}

// The game on a pipe, as a test harness drives it: the answer to `set` is read, then the game is
// killed at once. What was acknowledged must be in the file.
struct LiveGame {
  // Stays -1 if a pipe or the fork fails. The streams are then null, so callers check for pid > 0
  // before they use ask() or kill().
  pid_t pid = -1;
  FILE* to = nullptr;
  FILE* from = nullptr;
  // Starts the game with its standard input and output on two pipes and keeps the other ends as
  // `to` and `from`. There is no destructor: a started game runs on until kill() is called.
  LiveGame(const fs::path& dataDir) {
    // A write to a game just killed must fail with EPIPE, not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid = fork();
    if (pid == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int devnull = ::open("/dev/null", O_WRONLY);
      dup2(devnull, 2);
      // A child that kept the write end of its own input would never see that input end.
      close(in[1]);
      close(out[0]);
      execl(FP_FOURPATHS_BIN, FP_FOURPATHS_BIN, "--script", "-", "--level", "1", "--data-dir", dataDir.c_str(),
            nullptr);
      // Reached only if execl fails. _exit leaves without flushing the stdio buffers copied from
      // the test program, and the closed pipe then shows up in ask() as a null answer.
      _exit(127);
    }
    // The parent must drop the child's ends: with out[1] still open here, reading from a dead game
    // would wait forever instead of meeting the end of the file.
    close(in[0]);
    close(out[1]);
    to = fdopen(in[1], "w");
    from = fdopen(out[0], "r");
  }
  // Sends one line and blocks until one line comes back, so commands and answers stay in step. A
  // null value means that the game is gone; text that does not parse gives a discarded value,
  // which is not null.
  json ask(const std::string& line) {
    fprintf(to, "%s\n", line.c_str());
    // Without the flush the command would sit in the stdio buffer while fgets waits for its
    // answer.
    fflush(to);
    char buf[65536];
    if (!fgets(buf, sizeof buf, from)) return json();
    return json::parse(buf, nullptr, false);
  }
  // Call it once per game, as it closes both streams. Waiting for the process means that nothing
  // is still writing to the settings file when a test opens it.
  void kill() {
    ::kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    fclose(to);
    fclose(from);
  }
};

TEST(AutomationInput, AnAcknowledgedSetIsSavedEvenIfTheGameIsKilledRightAfter) {
  fs::path dir = scratch("durable");
  LiveGame game(dir / "data");
  ASSERT_GT(game.pid, 0);
  ASSERT_EQ(game.ask(R"({"cmd": "frames", "n": 2})").value("ok", false), true);
  json a = game.ask(R"({"cmd": "set", "key": "StarsLevel3", "value": 41})");
  ASSERT_EQ(a.value("ok", false), true) << a.dump();
  game.kill();  // idle after the answer: nothing else would have saved it
  auto store = fp::SettingsStore::open(dir / "data" / fp::kSettingsFileName);
  EXPECT_EQ(store->getInt("StarsLevel3"), 41);
  fs::remove_all(dir);
}

// Kills the game at a random moment while a script writes, trial after trial on one data folder:
// every value whose `set` was answered ok must be in the file afterwards (or a later one).
struct KillFigures {
  // `acknowledged` counts `set` commands answered ok, and `lost` counts those values found missing
  // after a kill.
  int trials = 0, acknowledged = 0, lost = 0;
};

// Each trial starts the game on the same folder, writes until a second thread kills it, then
// compares the file with `acked`. The seed repeats the delays, not the exact point the game has
// reached when it dies.
KillFigures killTrials(int trials, unsigned seed) {
  fs::path dir = scratch("kill");
  std::mt19937 rng(seed);
  KillFigures f;
  std::map<std::string, int> acked;  // key -> last acknowledged value, across all trials
  // Never reset between trials, so the values written to a key only grow; the check for losses
  // depends on that.
  int next = 1;
  for (int t = 0; t < trials; ++t) {
    LiveGame game(dir / "data");
    if (game.pid <= 0) {
      ADD_FAILURE() << "cannot start the game";
      break;
    }
    // Waiting for a first answer puts the kill among the writes rather than in the game's start.
    if (game.ask(R"({"cmd": "time"})").value("ok", false) != true) {
      ADD_FAILURE() << "the game did not answer";
      game.kill();
      break;
    }
    const int delayUs = std::uniform_int_distribution<int>(0, 80000)(rng);
    // Only the signal is sent from this thread. Reaping and closing are left to game.kill() after
    // the join, because the main thread may still be inside ask().
    std::thread killer([&game, delayUs] {
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
      ::kill(game.pid, SIGKILL);
    });
    for (int i = 0; i < 400; ++i) {
      // Seventeen keys take turns: value 4 goes to StarsLevel5, and so do 21 and 38.
      const std::string key = "StarsLevel" + std::to_string(1 + next % 17);
      const int value = next++;
      // Every fifth command runs a frame instead of a write, so kills can also land in or around a
      // frame.
      json a = game.ask(i % 5 == 4 ? R"({"cmd": "frames", "n": 1})"
                                   : R"({"cmd": "set", "key": ")" + key + R"(", "value": )" + std::to_string(value) + "}");
      if (a.is_null()) break;  // killed
      if (i % 5 != 4 && a.value("ok", false)) {
        acked[key] = value;
        ++f.acknowledged;
      }
    }
    killer.join();
    // The process may be dead already, but its id cannot be reused before waitpid, so the second
    // signal cannot hit another process.
    game.kill();
    ++f.trials;
    auto store = fp::SettingsStore::open(dir / "data" / fp::kSettingsFileName);
    if (!store->isPersistent()) {
      ADD_FAILURE() << "the file did not open after kill " << t;
      break;
    }
    // A higher value is no loss: with 21 acknowledged for StarsLevel5, a file holding 38 was saved
    // just before its answer could be read, while 4 means that 21 was lost.
    for (auto& [key, value] : acked)
      if (store->getInt(key) < value) {
        ++f.lost;
        acked[key] = store->getInt(key);  // count each loss once
      }
  }
  std::printf("kill: %d trials, %d acknowledged writes, %d lost\n", f.trials, f.acknowledged, f.lost);
  fs::remove_all(dir);
  return f;
}

TEST(AutomationInput, KillsAtRandomMomentsLoseNoAcknowledgedWrite) {
  KillFigures f = killTrials(10, 11);
  EXPECT_EQ(f.trials, 10);
  // Guards against a run that passes because the kills came before any write was answered.
  EXPECT_GT(f.acknowledged, 10);
  EXPECT_EQ(f.lost, 0);
}

// The same trials in greater number and with other delays, under a suite name of its own that a
// test filter can leave out.
TEST(SlowAutomationInput, AThousandKillsLoseNoAcknowledgedWrite) {
  KillFigures f = killTrials(1000, 12);
  EXPECT_EQ(f.trials, 1000);
  EXPECT_EQ(f.lost, 0);
}

}  // namespace
