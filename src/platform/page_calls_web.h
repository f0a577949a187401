#pragma once

#include <cstddef>

// What the page's script gives the program (web/page_calls.js): the one way bytes and tones leave
// the module, and input arrives.
extern "C" {
// Hands `count` bytes of standard output (1) or error (2) to the page.
void tolbrix_hand_over(int stream, const char* bytes, std::size_t count);
// Copies at most `count` bytes of the page's input to `buffer`: how many, 0 at its end.
long tolbrix_read_input(char* buffer, std::size_t count);
// A tone for the page to play: `frequency` Hz (0 a pause) for `ticks`.
void tolbrix_tone(int frequency, float ticks);
// The run has shown the key prompt: the page now waits for a key.
void tolbrix_await_key();
}
