#pragma once

#include <charconv>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Free-text diagnostics. Lines go to stderr (or a file after SetFile); tests
// capture them with Log::Capture, because many behaviours are defined by the
// line they write.
//
// Lines are kept in memory and written to the sink in one go: the frame loop
// calls Flush at the end of every frame, an error line is written at once,
// and whatever is still held is written when the process exits or dies of a
// fatal signal (abort, a crash, a kill that can be caught), so a crash loses
// at most the lines of the frame it happened in. A sink that refuses its
// lines (a full disk) is reported once on stderr.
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
  // The same for a line given in pieces, written one after the other: a
  // frequent line need not be built first (no allocation once the log's
  // buffer has grown).
  static void Info(std::initializer_list<std::string_view> pieces);
  static void Warn(std::initializer_list<std::string_view> pieces);
  static void Write(Level level, std::initializer_list<std::string_view> pieces);

  // Writes the held lines to the sink.
  static void Flush();

  // Sends lines to FILE (appended) instead of stderr; an empty path or "-"
  // goes back to stderr. The lines held so far go to the old sink first.
  // Returns false (and keeps the old sink) when the file cannot be opened,
  // with the reason in `why` when given.
  static bool SetFile(const std::string& path, std::string* why = nullptr);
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

// A whole number as a piece of a line, written on the stack:
// Log::Info({"hp=", LogNumber(hp)}) allocates nothing.
class LogNumber {
 public:
  explicit LogNumber(long long value) : size_(static_cast<std::size_t>(std::to_chars(text_, text_ + sizeof text_, value).ptr - text_)) {}
  operator std::string_view() const { return {text_, size_}; }  // NOLINT: a piece of a line

 private:
  char text_[24];
  std::size_t size_;
};

}  // namespace engine
