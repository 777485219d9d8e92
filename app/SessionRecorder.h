#pragma once

#include <fstream>
#include <string>

namespace app {

// Writes a session's taps as a script that replays them on the same frames:
// `frames N` waits between the steps, so that `tapbrawl --headless --script
// FILE` with the options in its header taps exactly when the session did.
// A step written on frame F runs, in the replay, before frame F + 1, as a
// tap queued by the session on frame F is handled then.
class SessionRecorder {
 public:
  // Opens `path` for writing; check ok().
  explicit SessionRecorder(const std::string& path);

  bool ok() const { return out_.good(); }
  // The frame count when the replay's script would start: waits count from it.
  void Begin(int frame) { cursor_ = frame; }
  // A comment line (the header, or a note beside a step).
  void Comment(const std::string& text);
  // `tap PATH` on frame `frame`.
  void Tap(int frame, const std::string& path);
  // `host reward` or `host close` on frame `frame`.
  void Host(int frame, bool reward);
  // The wait up to frame `frame`, where the session ended.
  void End(int frame);

 private:
  void WaitUntil(int frame);
  void Step(int frame, const std::string& line);

  std::ofstream out_;
  int cursor_ = 0;  // the frame count at which the replay runs its next step
};

// Whether `path` can be written (created or truncated); "" or the reason.
std::string CheckWritable(const std::string& path);

}  // namespace app
