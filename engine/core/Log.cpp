#include "engine/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "engine/core/ProcessState.h"

namespace engine {
namespace {

// Held lines are written once they pass this size even within a frame, so a
// long start-up holds a bounded amount.
constexpr std::size_t kHoldLimit = 64 * 1024;

struct LogState {
  int fd = STDERR_FILENO;
  std::string path;  // empty: stderr
  bool echo = true;
  bool failureTold = false;  // the sink refused lines and stderr was told
  std::string held;
  std::vector<Log::Capture*> captures;
  std::vector<std::string> secrets;
  std::mutex mutex;  // the audio device opens, and may log, on a thread of its own
};

void InstallExitFlush();

// Never destroyed: the exit and signal handlers and the destructors of other
// statics may still write or flush lines after every static is gone.
LogState& State() {
  static LogState* state = [] {
    auto* created = new LogState;
    InstallExitFlush();
    return created;
  }();
  return *state;
}

[[maybe_unused]] const bool kReset = ProcessState::OnReset([] {
  // Captures belong to their scopes and stay; the sink goes back to stderr.
  Log::SetFile("");
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.echo = true;
  state.secrets.clear();
});

const char* Prefix(Log::Level level) {
  switch (level) {
    case Log::Level::Info: return "[info] ";
    case Log::Level::Warn: return "[warn] ";
    case Log::Level::Error: return "[error] ";
  }
  return "";
}

// `text` with every secret replaced by the redaction mark.
// Replaces every secret in `line` from `from` on.
void RedactFrom(std::string& line, std::size_t from, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    for (auto at = line.find(secret, from); at != std::string::npos; at = line.find(secret, at + Log::kRedacted.size())) {
      line.replace(at, secret.size(), Log::kRedacted);
    }
  }
}

// Writes all of `size` bytes; the errno of the first refusal, or 0.
int WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

void FlushLocked(LogState& state) {
  if (state.held.empty()) return;
  const int error = WriteAll(state.fd, state.held.data(), state.held.size());
  state.held.clear();
  if (error == 0 || state.fd == STDERR_FILENO || state.failureTold) return;
  state.failureTold = true;
  const std::string message =
      "log: cannot write to '" + state.path + "': " + std::strerror(error) + "; its lines are lost\n";
  WriteAll(STDERR_FILENO, message.data(), message.size());
}

void FlushAtExit() { Log::Flush(); }

#ifndef __EMSCRIPTEN__
constexpr int kFatalSignals[] = {SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[std::size(kFatalSignals)];

// Writes what is held without taking the lock (the signal may have come in
// the middle of a write), then lets the signal do what it did before.
void FlushOnSignal(int signal) {
  LogState& state = State();
  if (!state.held.empty()) WriteAll(state.fd, state.held.data(), state.held.size());
  state.held.clear();
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    if (kFatalSignals[i] == signal) sigaction(signal, &previousActions[i], nullptr);
  }
  std::raise(signal);
}
#endif

void InstallExitFlush() {
  std::atexit(FlushAtExit);
#ifndef __EMSCRIPTEN__
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction action = {};
    action.sa_handler = FlushOnSignal;
    sigemptyset(&action.sa_mask);
    if (sigaction(kFatalSignals[i], nullptr, &previousActions[i]) != 0) continue;
    if (previousActions[i].sa_handler == SIG_IGN) continue;  // an ignored signal stays ignored
    sigaction(kFatalSignals[i], &action, nullptr);
  }
#endif
}

}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Warn(std::string_view text) { Write(Level::Warn, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

void Log::Write(Level level, std::string_view text) { Write(level, {text}); }

void Log::Info(std::initializer_list<std::string_view> pieces) { Write(Level::Info, pieces); }

void Log::Warn(std::initializer_list<std::string_view> pieces) { Write(Level::Warn, pieces); }

void Log::Write(Level level, std::initializer_list<std::string_view> pieces) {
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  if (state.captures.empty() && !state.echo) return;
  // The line is put together at the end of what is held, redacted there.
  std::string& held = state.held;
  const std::size_t lineEnd = held.size();
  held.append(Prefix(level));
  const std::size_t start = held.size();
  for (std::string_view piece : pieces) held.append(piece);
  RedactFrom(held, start, state.secrets);
  if (!state.captures.empty()) {
    const std::string line = held.substr(start);
    for (Capture* capture : state.captures) capture->lines_.push_back({level, line});
  }
  if (!state.echo) {
    held.resize(lineEnd);
    return;
  }
  held.push_back('\n');
  // An error may be the last thing a run says before it hangs.
  if (level == Level::Error || held.size() >= kHoldLimit) FlushLocked(state);
}

void Log::Flush() {
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  FlushLocked(state);
}

void Log::AddSecret(std::string_view secret) {
  if (secret.empty()) return;
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  auto& secrets = state.secrets;
  if (std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) secrets.emplace_back(secret);
}

bool Log::SetFile(const std::string& path, std::string* why) {
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  int fd = STDERR_FILENO;
  if (!path.empty() && path != "-") {
    fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (why) *why = std::strerror(errno);
      return false;
    }
  }
  FlushLocked(state);
  if (state.fd != STDERR_FILENO) ::close(state.fd);
  state.fd = fd;
  state.path = fd == STDERR_FILENO ? "" : path;
  state.failureTold = false;
  return true;
}

void Log::SetEcho(bool echo) {
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.echo = echo;
}

bool Log::Echo() {
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  return state.echo;
}

Log::Capture::Capture() {
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  state.captures.push_back(this);
}

Log::Capture::~Capture() {
  LogState& state = State();
  const std::lock_guard<std::mutex> lock(state.mutex);
  auto& captures = state.captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool Log::Capture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int Log::Capture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
