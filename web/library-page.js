// JavaScript the page's game links in (emscripten --js-library), replacing emscripten's own.
mergeInto(LibraryManager.library, {
  // At most two device pixels per CSS pixel: a phone at 3x would fill 2.25
  // times the pixels of 2x for a picture the eye barely tells apart.
  emscripten_get_device_pixel_ratio: function () {
    return Math.min(2, (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0);
  },
});
