/*
 * Starts a child process from an argument list and collects its exit status. spawnDetached builds
 * on spawn and hands the pid to a thread of its own, which blocks in wait.
 */
#include "platform/device/ProcessLauncher.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/core/ProcessEnvironment.h"

namespace fp {

pid_t ProcessLauncher::spawn(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty() || argv[0].empty()) {
    error = "no program to start";
    return -1;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The pointers borrow from argv's strings, which outlive the call; the list must end in a null
  // pointer.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  std::vector<char*> env = ProcessEnvironment::forChildren();  // the player's, not what the game set for itself
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
  if (rc != 0) {
    error = "cannot start " + argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

bool ProcessLauncher::spawnDetached(const std::vector<std::string>& argv, std::string& error) {
  pid_t pid = spawn(argv, error);
  if (pid < 0) return false;
  std::thread([pid] { wait(pid); }).detach();  // no zombie left behind, nothing blocks the frame
  return true;
}

int ProcessLauncher::wait(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait before the child ends; only other errors give up. A child
  // killed by a signal yields -1.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace fp
