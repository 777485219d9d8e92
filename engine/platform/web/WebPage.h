#pragma once

namespace engine::web {

// What the browser build adds around the game: the page (web/index.html)
// mounts the data folder on IndexedDB before start-up and loads it; this
// keeps it in step with the preferences store.
class WebPage {
 public:
  // Watches every SQLite connection opened from now on, so that each
  // committed transaction marks the data folder changed, and tells the
  // asset store when the page's later package is still coming. Call before
  // the store opens.
  static void Start();
  // Tells the asset store once the later package is in, and copies the data
  // folder to IndexedDB when something was committed since the last copy;
  // the frame loop calls it at the end of every frame, so a change the game
  // reported saved reaches the disk within a frame. The page copies it too
  // whenever it is hidden or left (web/page.js).
  static void EndFrame();
  // Marks the data folder changed by a write outside the store (the
  // analytics file), so the end of the frame copies it too.
  static void MarkChanged();
  // Whether a commit has happened that EndFrame has not handed on yet.
  static bool changed();

  // The window counts each press it hands the game, so the page's tests can
  // tell that one touch is one press.
  static void NotePress();
  static int presses();
  // A buzz of the phone's vibrator (navigator.vibrate), where it has one.
  static void Vibrate(int milliseconds);
  // Whether the page is still downloading the game's assets: the game may
  // open its window and its store meanwhile, but reads no asset until they
  // are in. False where no page says so (the unit tests under node).
  static bool AssetsComing();
  // Marks a step of the start on the page's timeline (performance.mark,
  // "tapbrawl " + step): what a slow phone's start spends where, read by
  // scripts/measure-web.sh. Nothing is logged.
  static void Mark(const char* step);
  // The game's frames have stopped for good: the page says so instead of
  // showing the last frame forever.
  static void Ended(int exitCode);
};

}  // namespace engine::web
