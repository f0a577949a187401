// A stand-in for the sound library with every function the program binds. Each fails, so that
// nothing can be opened through it: only loading it by name matters.
#define TOLBRIX_STUB(name) \
  extern "C" int name() {  \
    return -1;             \
  }

TOLBRIX_STUB(snd_lib_error_set_handler)
TOLBRIX_STUB(snd_config_update_free_global)
TOLBRIX_STUB(snd_pcm_open)
TOLBRIX_STUB(snd_pcm_set_params)
TOLBRIX_STUB(snd_pcm_writei)
TOLBRIX_STUB(snd_pcm_wait)
TOLBRIX_STUB(snd_pcm_recover)
TOLBRIX_STUB(snd_pcm_state)
TOLBRIX_STUB(snd_pcm_start)
TOLBRIX_STUB(snd_pcm_delay)
TOLBRIX_STUB(snd_pcm_drain)
TOLBRIX_STUB(snd_pcm_drop)
TOLBRIX_STUB(snd_pcm_prepare)
TOLBRIX_STUB(snd_pcm_close)
