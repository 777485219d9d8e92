#include "engine/core/Log.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace engine {
namespace {

struct LogState {
  std::FILE* file = nullptr;  // nullptr: stderr
  bool echo = true;
  std::vector<Log::Capture*> captures;
  std::vector<std::string> secrets;
};

LogState& State() {
  static LogState state;
  return state;
}

[[maybe_unused]] const bool kReset = ProcessState::OnReset([] {
  // Captures belong to their scopes and stay; the sink goes back to stderr.
  LogState& state = State();
  if (state.file) std::fclose(state.file);
  state.file = nullptr;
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
std::string Redacted(std::string_view text, const std::vector<std::string>& secrets) {
  std::string line(text);
  for (const std::string& secret : secrets) {
    for (auto at = line.find(secret); at != std::string::npos; at = line.find(secret, at + Log::kRedacted.size())) {
      line.replace(at, secret.size(), Log::kRedacted);
    }
  }
  return line;
}

}  // namespace

void Log::Info(std::string_view text) { Write(Level::Info, text); }
void Log::Warn(std::string_view text) { Write(Level::Warn, text); }
void Log::Error(std::string_view text) { Write(Level::Error, text); }

void Log::Write(Level level, std::string_view text) {
  LogState& state = State();
  const std::string line = Redacted(text, state.secrets);
  for (Capture* capture : state.captures) capture->lines_.push_back({level, line});
  if (!state.echo) return;
  std::FILE* out = state.file ? state.file : stderr;
  std::fprintf(out, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
  if (state.file) std::fflush(state.file);
}

void Log::AddSecret(std::string_view secret) {
  if (secret.empty()) return;
  auto& secrets = State().secrets;
  if (std::find(secrets.begin(), secrets.end(), secret) == secrets.end()) secrets.emplace_back(secret);
}

bool Log::SetFile(const std::string& path) {
  LogState& state = State();
  if (path.empty()) {
    if (state.file) std::fclose(state.file);
    state.file = nullptr;
    return true;
  }
  std::FILE* file = std::fopen(path.c_str(), "a");
  if (!file) return false;
  if (state.file) std::fclose(state.file);
  state.file = file;
  return true;
}

void Log::SetEcho(bool echo) { State().echo = echo; }

bool Log::Echo() { return State().echo; }

Log::Capture::Capture() { State().captures.push_back(this); }

Log::Capture::~Capture() {
  auto& captures = State().captures;
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool Log::Capture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int Log::Capture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

}  // namespace engine
