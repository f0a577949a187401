#pragma once

// The parts main builds, as Windows has them; parts_linux.h names the same ones for Linux.
#include "platform/conventions_win32.h"
#include "platform/file_input_win32.h"
#include "platform/stream_writer_win32.h"
#include "platform/user_characters_win32.h"
#include "platform/user_terminal_win32.h"
#include "sound/machine_devices_win32.h"
