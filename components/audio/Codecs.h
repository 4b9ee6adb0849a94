/*
 * Gives the rest of the program typed access to FFmpeg through one process-wide table of function
 * pointers. A single list pairs each function with its library and is expanded twice: below into
 * the table's members, and in load() into the dlsym lookups that fill them, so the two cannot
 * drift apart. A caller passes library flags to codecs(), checks the result for nullptr, then
 * calls through the returned pointer, which it may keep for the life of the process. A failed load
 * is remembered, not retried, so later requests for that library fail with the same reason.
 */
#pragma once
// The codec libraries (FFmpeg) are opened on first use rather than linked: they pull in well over
// a hundred shared libraries, and loading those would cost every program most of its start-up,
// although a WAV-only run never calls them. Each library is loaded the first time a caller asks
// for it; every call into them goes through the table below.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/crc.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/tx.h>
#include <libswresample/swresample.h>
}

#include <QString>

namespace audio {

// The functions used, each with the library that holds it.
#define SUITE_CODEC_FUNCTIONS(X)                                                                                      \
  X(Util, av_audio_fifo_alloc)                                                                                        \
  X(Util, av_audio_fifo_free)                                                                                         \
  X(Util, av_audio_fifo_read)                                                                                         \
  X(Util, av_audio_fifo_realloc)                                                                                      \
  X(Util, av_audio_fifo_size)                                                                                         \
  X(Util, av_audio_fifo_write)                                                                                        \
  X(Util, av_channel_layout_copy)                                                                                     \
  X(Util, av_channel_layout_default)                                                                                  \
  X(Util, av_channel_layout_uninit)                                                                                   \
  X(Util, av_crc)                                                                                                     \
  X(Util, av_crc_get_table)                                                                                           \
  X(Util, av_dict_free)                                                                                               \
  X(Util, av_dict_set)                                                                                                \
  X(Util, av_frame_alloc)                                                                                             \
  X(Util, av_frame_free)                                                                                              \
  X(Util, av_frame_get_buffer)                                                                                        \
  X(Util, av_frame_unref)                                                                                             \
  X(Util, av_freep)                                                                                                   \
  X(Util, av_log_set_level)                                                                                           \
  X(Util, av_malloc)                                                                                                  \
  X(Util, av_rescale)                                                                                                 \
  X(Util, av_rescale_q)                                                                                               \
  X(Util, av_rescale_rnd)                                                                                             \
  X(Util, av_samples_alloc_array_and_samples)                                                                         \
  X(Util, av_samples_set_silence)                                                                                     \
  X(Util, av_tx_init)                                                                                                 \
  X(Util, av_tx_uninit)                                                                                               \
  X(Resample, swr_alloc_set_opts2)                                                                                    \
  X(Resample, swr_convert)                                                                                            \
  X(Resample, swr_free)                                                                                               \
  X(Resample, swr_get_out_samples)                                                                                    \
  X(Resample, swr_init)                                                                                               \
  X(Codec, av_get_exact_bits_per_sample)                                                                             \
  X(Codec, av_packet_alloc)                                                                                           \
  X(Codec, av_packet_free)                                                                                            \
  X(Codec, av_packet_move_ref)                                                                                        \
  X(Codec, av_packet_ref)                                                                                             \
  X(Codec, av_packet_rescale_ts)                                                                                      \
  X(Codec, av_packet_unref)                                                                                           \
  X(Codec, avcodec_alloc_context3)                                                                                    \
  X(Codec, avcodec_find_encoder_by_name)                                                                              \
  X(Codec, avcodec_flush_buffers)                                                                                     \
  X(Codec, avcodec_free_context)                                                                                      \
  X(Codec, avcodec_get_name)                                                                                          \
  X(Codec, avcodec_open2)                                                                                             \
  X(Codec, avcodec_parameters_from_context)                                                                           \
  X(Codec, avcodec_parameters_to_context)                                                                             \
  X(Codec, avcodec_receive_frame)                                                                                     \
  X(Codec, avcodec_receive_packet)                                                                                    \
  X(Codec, avcodec_send_frame)                                                                                        \
  X(Codec, avcodec_send_packet)                                                                                       \
  X(Format, av_find_best_stream)                                                                                      \
  X(Format, av_interleaved_write_frame)                                                                               \
  X(Format, av_probe_input_format2)                                                                                   \
  X(Format, av_read_frame)                                                                                            \
  X(Format, av_seek_frame)                                                                                            \
  X(Format, av_write_trailer)                                                                                         \
  X(Format, avformat_alloc_output_context2)                                                                           \
  X(Format, avformat_close_input)                                                                                     \
  X(Format, avformat_find_stream_info)                                                                                \
  X(Format, avformat_free_context)                                                                                    \
  X(Format, avformat_new_stream)                                                                                      \
  X(Format, avformat_open_input)                                                                                      \
  X(Format, avformat_write_header)                                                                                    \
  X(Format, avio_alloc_context)                                                                                       \
  X(Format, avio_closep)                                                                                              \
  X(Format, avio_context_free)                                                                                        \
  X(Format, avio_flush)                                                                                               \
  X(Format, avio_open)

// The enum is unscoped so that flags combine with | into the plain unsigned that codecs() takes.
// codecs() widens a request before loading: Format | Resample is 10, the Resample row adds Util
// for 11, and the Format row adds Util and Codec for 15, so all four load, Util first. A new
// library needs its own bit, a larger All, and a row in kFiles placed after the libraries it
// depends on, with every one of them named in that row, because the widening is a single pass that
// follows no chains.
struct Codecs {
  // Libraries, as flags; asking for one loads the ones it depends on too.
  enum Library : unsigned { Util = 1, Resample = 2, Codec = 4, Format = 8, All = 15 };

// Turns one list row into one member: X(Util, av_malloc) becomes decltype(&::av_malloc) av_malloc
// = nullptr. The type is taken from FFmpeg's own declaration, so a call with the wrong arguments
// fails to compile, as a direct call would. decltype does not evaluate its operand, so naming the
// function here creates no link dependency on the library. The leading :: picks the global
// function rather than the member of the same name. The library argument goes unused here; it
// matters in load(), which skips rows that belong to a library other than the one being opened.
#define SUITE_CODEC_POINTER(library, name) decltype(&::name) name = nullptr;
  // Adding a row to the list is enough to get both the member and its lookup. The row must name
  // the library that exports the function: one name that dlsym cannot find fails that whole
  // library, and codecs() then returns nullptr even to callers that never use that function. For a
  // Util row this fails every request for a library, since each of them pulls in Util. An entry
  // stays null until its library has been asked for, so a caller that requested only Util must not
  // call swr_init; it has to include Resample in its flags.
  SUITE_CODEC_FUNCTIONS(SUITE_CODEC_POINTER)
#undef SUITE_CODEC_POINTER
};

// The table with `libraries` loaded (once per process, from any thread), or nullptr when one of
// them or one of its functions cannot be loaded; `why` then says which, and the first failure
// is also written to the log.
const Codecs* codecs(unsigned libraries, QString* why = nullptr);

// Before avcodec_open2: a decoder whose frames carry a checksum reports a frame that fails it as
// an error, so that the file counts as damaged (FLAC's decoder only logs the mismatch by default
// and passes the frame on).
inline void checkFrames(AVCodecContext* ctx) {
  // Both flags are needed: AV_EF_CRCCHECK has the checksum verified, and AV_EF_EXPLODE turns a
  // mismatch into an error return. They are OR-ed in so that flags already set on the context
  // survive, and contexts of other codecs are left alone. codec_id must be filled in before this
  // runs; FfmpegDecoder::openCodec calls it after avcodec_parameters_to_context for that reason.
  // There the error reaches decodeMore(), where noteDamage() marks the file damaged and decoding
  // goes on with the next packet, until the 501st error in a row ends the stream.
  if (ctx->codec_id == AV_CODEC_ID_FLAC) ctx->err_recognition |= AV_EF_CRCCHECK | AV_EF_EXPLODE;
}

}  // namespace audio
