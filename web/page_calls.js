// The calls the program makes to the page (src/platform/page_calls_web.h): each hands its bytes or
// tone to the handlers that api.js sets on the module for the run.
mergeInto(LibraryManager.library, {
  tolbrix_hand_over: function (stream, bytes, count) {
    Module['tolbrixHandOver'](stream, HEAPU8.slice(bytes, bytes + count));
  },
  tolbrix_read_input: function (buffer, count) {
    return Module['tolbrixReadInput'](HEAPU8, buffer, count);
  },
  tolbrix_tone: function (frequency, ticks) {
    Module['tolbrixTone'](frequency, ticks);
  },
  tolbrix_await_key: function () {
    Module['tolbrixAwaitKey']();
  },
});
