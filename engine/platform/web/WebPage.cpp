#include "engine/platform/web/WebPage.h"

#include <emscripten.h>
#include <sqlite3.h>

#include "engine/core/Resources.h"

namespace engine::web {
namespace {

bool storeChanged = false;
int pressCount = 0;

int OnCommit(void*) {
  storeChanged = true;
  return 0;  // let the commit go ahead
}

// Runs for every connection SQLite opens (an automatic extension).
int WatchConnection(sqlite3* db, char**, const sqlite3_api_routines*) {
  sqlite3_commit_hook(db, &OnCommit, nullptr);
  return SQLITE_OK;
}

// Whether the page's later package is still downloading (Module.tapbrawlLater).
bool LaterPackageComing() {
  return EM_ASM_INT({ return typeof Module !== 'undefined' && Module.tapbrawlLater === 'coming' ? 1 : 0; }) != 0;
}

}  // namespace

void WebPage::Start() {
  sqlite3_auto_extension(reinterpret_cast<void (*)()>(&WatchConnection));
  if (LaterPackageComing()) Resources::ExpectLateFiles();
}

void WebPage::EndFrame() {
  // Its files are in (or it failed, and what it held stays missing).
  if (Resources::LateFilesComing() && !LaterPackageComing()) Resources::LateFilesArrived();
  if (!storeChanged) return;
  storeChanged = false;
  // The page's syncer queues a second copy when one is still being written.
  EM_ASM({
    if (Module.tapbrawlSync) Module.tapbrawlSync();
  });
}

void WebPage::MarkChanged() { storeChanged = true; }

bool WebPage::changed() { return storeChanged; }

void WebPage::NotePress() { ++pressCount; }

int WebPage::presses() { return pressCount; }

void WebPage::Vibrate(int milliseconds) {
  EM_ASM(
      {
        if (Module.tapbrawlVibrate) Module.tapbrawlVibrate($0);
      },
      milliseconds);
}

bool WebPage::AssetsComing() {
  return EM_ASM_INT({ return typeof Module !== 'undefined' && Module.tapbrawlAssets === 'coming' ? 1 : 0; }) != 0;
}

void WebPage::Mark(const char* step) {
  EM_ASM(
      {
        if (typeof performance !== 'undefined' && performance.mark) performance.mark('tapbrawl ' + UTF8ToString($0));
      },
      step);
}

void WebPage::Ended(int exitCode) {
  // Copied first: the page may be closed as soon as it says the game ended.
  MarkChanged();
  EndFrame();
  EM_ASM(
      {
        if (Module.tapbrawlEnded) Module.tapbrawlEnded($0);
      },
      exitCode);
}

}  // namespace engine::web
