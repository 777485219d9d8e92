#include "host/AnalyticsSdk.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/WebPage.h"
#endif

namespace host {
namespace {

// Printable ASCII, which the JSON dump writes as it stands but for " and \.
bool PlainAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7E; });
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

}  // namespace

AnalyticsSdk::AnalyticsSdk(std::filesystem::path dataDir) : path_(std::move(dataDir) / kFileName) {}

void AnalyticsSdk::Start(const std::string& appKey, const std::string& channel) {
  appKey_ = appKey;
  channel_ = channel;
  started_ = true;
  // A second Start changes key and channel but keeps the open stream; append mode keeps the lines
  // of earlier runs.
  if (!out_.is_open()) out_.open(path_, std::ios::app);
  engine::Log::Info("[Analytics] started, channel " + channel + ", events to " + path_.string());
}

void AnalyticsSdk::SetLogEnabled(bool enabled) { logEnabled_ = enabled; }

void AnalyticsSdk::Event(const std::string& id, const std::string& label) {
  if (!started_) {
    engine::Log::Warn("[Analytics] event " + id + " before the SDK was started: dropped");
    return;
  }
  if (logEnabled_) engine::Log::Info({"[Analytics] event ", id, " label ", label});
  if (!out_) {
    if (!warnedUnwritable_) engine::Log::Warn("[Analytics] cannot write " + path_.string() + ": events are lost");
    warnedUnwritable_ = true;
    return;
  }
  // Milliseconds are plenty, and keep the lines short and stable.
  const double seconds = std::round(static_cast<double>(engine::Time::unscaledTime()) * 1000.0) / 1000.0;
  if (std::isfinite(seconds) && PlainAscii(id) && PlainAscii(label)) {
    // The line nlohmann::json would dump, built in a kept buffer: an event
    // allocates nothing. Its number is written by the same routine.
    char number[64];
    line_.assign("{\"t\":");
    line_.append(number, nlohmann::detail::to_chars(number, number + sizeof number, seconds));
    line_.append(",\"id\":");
    AppendQuoted(line_, id);
    line_.append(",\"label\":");
    AppendQuoted(line_, label);
    line_ += '}';
    out_ << line_ << '\n';
  } else {
    out_ << nlohmann::ordered_json{{"t", seconds}, {"id", id}, {"label", label}}.dump() << '\n';
  }
  out_.flush();
#ifdef __EMSCRIPTEN__
  engine::web::WebPage::MarkChanged();  // the page copies the file to IndexedDB at the end of the frame
#endif
}

}  // namespace host
