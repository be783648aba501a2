/*
 * Starts a program as a child process, collects its output and exit code, and gives tests the
 * temporary folders and JSON reading they need around it. RunGame passes the game's path to
 * RunProgram, which joins stdout and stderr in one pipe, reads it to the end and then waits for
 * the child. A launch that fails leaves the exit code at -1.
 */
#include "RunnerProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

extern char** environ;

RunResult RunGame(const std::vector<std::string>& args) { return RunProgram(BF_RUNNER_PATH, args); }

RunResult RunProgram(const std::string& program, const std::vector<std::string>& args) {
  RunResult r;
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return r;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  std::vector<std::string> all{program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // These pointers refer into the strings of all, which must stay unchanged until the spawn
  // returns.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write end, or the read loop would never see the end of the pipe.
  close(pipeFds[1]);
  if (rc != 0) {
    close(pipeFds[0]);
    return r;
  }
  char buf[4096];
  ssize_t n;
  while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  // Waiting comes after reading: a child that fills the pipe would block and never exit.
  waitpid(pid, &status, 0);
  // Death by a signal is reported as in a shell: signal 9 gives 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

TempFolder::TempFolder() {
  // Process id and counter keep names apart between parallel test processes and within one.
  static std::atomic<int> counter{0};
  path_ = std::filesystem::temp_directory_path() /
          ("bf_e2e_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}
TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}
std::string TempFolder::Write(const std::string& name, const std::string& text) const {
  std::ofstream(path_ / name) << text;
  return (path_ / name).string();
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) return nullptr;
  // Malformed text yields a discarded value instead of an exception.
  return nlohmann::json::parse(in, nullptr, false);
}

int LinesWith(const std::string& text, const std::string& fragment) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(fragment) != std::string::npos) n++;
  return n;
}
