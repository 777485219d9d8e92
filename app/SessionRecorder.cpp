#include "app/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace app {

SessionRecorder::SessionRecorder(const std::string& path) : out_(path, std::ios::trunc) {}

void SessionRecorder::Comment(const std::string& text) { out_ << "# " << text << '\n' << std::flush; }

void SessionRecorder::Tap(int frame, const std::string& path) { Step(frame, "tap " + path); }

void SessionRecorder::Host(int frame, bool reward) { Step(frame, reward ? "host reward" : "host close"); }

void SessionRecorder::End(int frame) {
  WaitUntil(frame);
  out_ << std::flush;
}

void SessionRecorder::WaitUntil(int frame) {
  // Two steps on one frame run back to back: no wait between them.
  if (frame > cursor_) out_ << "frames " << (frame - cursor_) << '\n';
  cursor_ = std::max(cursor_, frame);
}

void SessionRecorder::Step(int frame, const std::string& line) {
  WaitUntil(frame);
  out_ << line << '\n';
  // A tap or host step is done once the next frame has run.
  cursor_ = frame + 1;
}

std::string CheckWritable(const std::string& path) {
  std::ofstream probe(path, std::ios::app);
  if (!probe) return "cannot write '" + path + "': " + std::strerror(errno);
  return "";
}

}  // namespace app
