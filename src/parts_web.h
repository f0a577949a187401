#pragma once

// The parts the page's entry builds, as a web page has them; parts_linux.h and parts_win32.h name
// the console's.
#include "platform/conventions_web.h"
#include "platform/file_input_web.h"
#include "platform/stream_writer_web.h"
#include "platform/user_characters_web.h"
#include "platform/user_terminal_web.h"
#include "sound/tone_recorder_web.h"
