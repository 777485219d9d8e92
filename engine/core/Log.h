#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Free-text diagnostics. Lines go to stderr (or a file after SetFile); tests
// capture them with Log::Capture, because many behaviours are defined by the
// line they write.
class Log {
 public:
  enum class Level { Info, Warn, Error };

  struct Line {
    Level level;
    std::string text;
  };

  static void Info(std::string_view text);
  static void Warn(std::string_view text);
  static void Error(std::string_view text);
  static void Write(Level level, std::string_view text);

  // Sends lines to FILE instead of stderr; an empty path goes back to stderr.
  // Returns false (and keeps the old sink) when the file cannot be opened.
  static bool SetFile(const std::string& path);
  // Whether lines also reach stderr/file while a capture is active; default true.
  static void SetEcho(bool echo);
  static bool Echo();
  // Text that must never reach a log, such as a service key or token: from
  // now on every occurrence in a line is written as "[redacted]", to every
  // sink and capture, whoever writes the line. Empty text is ignored.
  static void AddSecret(std::string_view secret);
  static constexpr std::string_view kRedacted = "[redacted]";

  // Records every line written while it lives (captures nest; the innermost
  // sees the lines, and so do the outer ones).
  class Capture {
   public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // True when some captured line contains `fragment`.
    bool Contains(std::string_view fragment) const;
    // Number of captured lines that contain `fragment`.
    int Count(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

   private:
    friend class Log;
    std::vector<Line> lines_;
  };
};

}  // namespace engine
