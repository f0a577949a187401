#pragma once

// The parts main builds, as Linux has them; parts_win32.h names the same ones for Windows.
#include "platform/conventions_posix.h"
#include "platform/file_input_posix.h"
#include "platform/stream_writer_posix.h"
#include "platform/user_characters_posix.h"
#include "platform/user_terminal_linux.h"
#include "sound/machine_devices_linux.h"
