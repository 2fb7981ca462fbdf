/*
 * Launches child programs with posix_spawn, connecting each one's stdin, stdout and stderr to
 * pipes, and drives all of them from a single poll loop. Start fills one Child record per Launch.
 * WaitAll then polls every open pipe end, feeding stdin_data in nonblocking pieces and appending
 * output to the ProcessResult. Meanwhile KillIfLate sends SIGKILL to any child past its deadline.
 * Once every pipe end is closed, a second loop reaps children with non-blocking waitpid until each
 * has ended. RunAll starts all launches before waiting, so the children overlap, and Run is RunAll
 * with a single launch.
 */
#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

namespace support {
namespace {

using Clock = std::chrono::steady_clock;

// Per-child state shared by Start, WaitAll and the helpers. A pipe field of -1 means that end is
// closed or was never opened, and a pid of -1 means no child was spawned.
struct Child {
  pid_t pid = -1;
  int in = -1;   // our end of the child's stdin
  int out = -1;  // our end of the child's stdout
  int err = -1;  // our end of the child's stderr
  // Count of stdin_data bytes the pipe has already accepted; the next write resumes from this
  // offset.
  size_t stdin_written = 0;
  Clock::time_point deadline;
  // Set once waitpid has collected the status, so TryReap and KillIfLate stop touching a pid the
  // system may hand out again.
  bool reaped = false;
  ProcessResult result;
};

// Resetting to -1 makes a second call harmless, and it is how WaitAll learns that a pipe is
// finished.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Starts from this process's PATH only, then applies launch.env: a value sets the variable and
// nullopt erases it. For example, {PATH: nullopt, HOME: "/h"} yields just "HOME=/h". The map
// leaves the resulting strings sorted by name.
std::vector<std::string> BuildEnv(const Launch& launch) {
  std::map<std::string, std::string> vars;
  if (const char* path = std::getenv("PATH")) vars["PATH"] = path;
  for (const auto& [name, value] : launch.env) {
    if (value) {
      vars[name] = *value;
    } else {
      vars.erase(name);
    }
  }
  std::vector<std::string> env;
  for (const auto& [name, value] : vars)
    env.push_back(name + "=" + value);
  return env;
}

// The pointers point into `strings`, so that vector must outlive the result and must not be
// resized. The trailing nullptr terminates the argv or envp array.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (auto& s : strings)
    out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

void Start(const Launch& launch, Child& child) {
  // A child that stops reading its stdin must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  // The deadline is taken before any pipe is made, so the timeout counts from the start of the
  // launch.
  child.deadline = Clock::now() + launch.timeout;
  int in_pipe[2], out_pipe[2], err_pipe[2];
  // O_CLOEXEC keeps every pipe end out of the child except where dup2 copies it onto 0, 1 or 2,
  // because dup2 clears the flag on the copy. It also keeps sibling children from inheriting each
  // other's pipes, so each output pipe reaches EOF when its own child exits.
  if (::pipe2(in_pipe, O_CLOEXEC) != 0) return;
  if (::pipe2(out_pipe, O_CLOEXEC) != 0) {
    ::close(in_pipe[0]), ::close(in_pipe[1]);
    return;
  }
  if (::pipe2(err_pipe, O_CLOEXEC) != 0) {
    ::close(in_pipe[0]), ::close(in_pipe[1]), ::close(out_pipe[0]), ::close(out_pipe[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], 1);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], 2);
  if (!launch.cwd.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.cwd.c_str());

  std::vector<std::string> argv_strings{launch.program};
  argv_strings.insert(argv_strings.end(), launch.args.begin(), launch.args.end());
  std::vector<std::string> env_strings = BuildEnv(launch);
  auto argv = CStrings(argv_strings);
  auto envp = CStrings(env_strings);
  pid_t pid = -1;
  // posix_spawn does not search PATH, so launch.program must be a path to the executable.
  int rc = ::posix_spawn(&pid, launch.program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(in_pipe[0]);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  // The child-side ends are already closed in both outcomes. On failure the parent-side ends are
  // closed too, leaving all fds at -1 so WaitAll skips this child and started stays false.
  if (rc != 0) {
    ::close(in_pipe[1]), ::close(out_pipe[0]), ::close(err_pipe[0]);
    child.result.err = "cannot start " + launch.program;
    return;
  }
  child.pid = pid;
  child.result.started = true;
  child.in = in_pipe[1];
  child.out = out_pipe[0];
  child.err = err_pipe[0];
  ::fcntl(child.in, F_SETFL, O_NONBLOCK);
  // With nothing to send, closing stdin at once gives the child an immediate EOF instead of a pipe
  // that never ends.
  if (launch.stdin_data.empty()) CloseFd(child.in);
}

// Called only after poll reports the fd ready. EOF or a real error closes the fd, while EINTR and
// EAGAIN leave it open for the next round.
void ReadInto(int& fd, std::string& sink) {
  char buf[65536];
  ssize_t n = ::read(fd, buf, sizeof buf);
  if (n > 0) {
    sink.append(buf, static_cast<size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    CloseFd(fd);
  }
}

// The stdin end was made nonblocking in Start, so a write takes only what the pipe can hold and
// stdin_written carries the rest to later rounds. A hard error such as EPIPE, which ignoring
// SIGPIPE turns into a return value, closes the pipe.
void WriteStdin(Child& child, const std::string& data) {
  ssize_t n =
      ::write(child.in, data.data() + child.stdin_written, data.size() - child.stdin_written);
  if (n > 0) child.stdin_written += static_cast<size_t>(n);
  if ((n < 0 && errno != EINTR && errno != EAGAIN) || child.stdin_written == data.size()) {
    CloseFd(child.in);
  }
}

// timed_out also marks that the kill was already sent, so SIGKILL goes out at most once per child.
void KillIfLate(Child& child) {
  if (child.pid > 0 && !child.reaped && !child.result.timed_out && Clock::now() >= child.deadline) {
    ::kill(child.pid, SIGKILL);
    child.result.timed_out = true;
  }
}

// Stores the exit code for a normal exit or the signal number for a kill; after a kill, exit_code
// keeps its -1.
void TryReap(Child& child, bool block) {
  if (child.pid <= 0 || child.reaped) return;
  int status = 0;
  pid_t r = ::waitpid(child.pid, &status, block ? 0 : WNOHANG);
  if (r != child.pid) return;
  child.reaped = true;
  if (WIFEXITED(status)) {
    child.result.exit_code = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    child.result.term_signal = WTERMSIG(status);
  }
}

// Moves data in and out of every child until all pipes are closed and every
// child has ended, enforcing each child's deadline.
void WaitAll(std::vector<Child>& children, const std::vector<Launch>& launches) {
  // Each round rebuilds the poll set from the pipes that are still open. owners maps every pollfd
  // back to its child and to the field that must be closed.
  for (;;) {
    std::vector<pollfd> fds;
    std::vector<std::pair<size_t, int*>> owners;
    for (size_t i = 0; i < children.size(); ++i) {
      Child& c = children[i];
      KillIfLate(c);
      if (c.in >= 0) fds.push_back({c.in, POLLOUT, 0}), owners.emplace_back(i, &c.in);
      if (c.out >= 0) fds.push_back({c.out, POLLIN, 0}), owners.emplace_back(i, &c.out);
      if (c.err >= 0) fds.push_back({c.err, POLLIN, 0}), owners.emplace_back(i, &c.err);
    }
    // Reached when no child has any open pipe left.
    if (fds.empty()) break;
    ::poll(fds.data(), fds.size(), 50);
    // revents also reports POLLHUP and POLLERR; the read or write that follows then returns 0 or
    // fails, which closes the fd.
    for (size_t k = 0; k < fds.size(); ++k) {
      if (fds[k].revents == 0) continue;
      auto [i, fd] = owners[k];
      Child& c = children[i];
      if (fd == &c.in) {
        WriteStdin(c, launches[i].stdin_data);
      } else {
        ReadInto(*fd, fd == &c.out ? c.result.out : c.result.err);
      }
    }
  }
  // Pipes are closed; a child may still be running (it closed its outputs).
  for (;;) {
    bool pending = false;
    for (Child& c : children) {
      TryReap(c, false);
      KillIfLate(c);
      // A child that never started keeps pid -1 and so never holds this loop.
      pending = pending || (c.pid > 0 && !c.reaped);
    }
    if (!pending) break;
    // This short sleep, like the 50 ms poll timeout above, lets KillIfLate keep running while a
    // child is silent.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace

std::vector<ProcessResult> RunAll(const std::vector<Launch>& launches) {
  std::vector<Child> children(launches.size());
  for (size_t i = 0; i < launches.size(); ++i)
    Start(launches[i], children[i]);
  // Results are moved out in launch order, including those of children that failed to start.
  WaitAll(children, launches);
  std::vector<ProcessResult> results;
  for (auto& c : children)
    results.push_back(std::move(c.result));
  return results;
}

ProcessResult Run(const Launch& launch) {
  return RunAll({launch}).front();
}

}  // namespace support
