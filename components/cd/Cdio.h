#pragma once
// libcdio with its paranoia reader, opened on first use: most starts of a program touch no disc.
#include "platform/core/LazyLibrary.h"

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/mmc.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

namespace cd {

#define SUITE_CDIO_FUNCTIONS(X)                                                                          \
  X(cdio_, open) X(cdio_, open_cue) X(cdio_, destroy) X(cdio_, get_devices) X(cdio_, free_device_list) \
  X(cdio_, get_hwinfo) X(cdio_, get_first_track_num) X(cdio_, get_num_tracks) X(cdio_, get_track_lsn)  \
  X(cdio_, get_track_format) X(cdio_, get_cdtext) X(cdio_, eject_media) X(cdio_, close_tray)           \
  X(cdio_, read_audio_sectors) X(cdio_, log_set_handler) X(, mmc_get_tray_status)                      \
  X(, cdtext_get_const) X(cdio_, cddap_identify_cdio) X(cdio_, cddap_open)                            \
  X(cdio_, cddap_close_no_free_cdio) X(cdio_, paranoia_init) X(cdio_, paranoia_modeset)               \
  X(cdio_, paranoia_seek) X(cdio_, paranoia_read_limited) X(cdio_, paranoia_free)

struct Cdio {
  SUITE_CDIO_FUNCTIONS(SUITE_LIBRARY_ENTRY)
};

// The libraries, with their messages on stderr silenced (our results say what went wrong); null
// and the reason when they cannot be loaded.
const Cdio* cdio(QString* why = nullptr);

}  // namespace cd
