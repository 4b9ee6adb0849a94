/* The functions a custom DSP library exports for the sound editor's effects object, one per slot
 * of CustomDspBindFunction. Plain C, so that a library may be written in any language.
 *
 * slot 0  callback:        void fn(float* samples, int32_t byteCount, int32_t user)
 *         Processes `byteCount / 8` whole stereo frames in place (interleaved left, right, 32-bit
 *         float). Blocks come in order, SUITE_DSP_BLOCK_FRAMES frames or fewer (the last one);
 *         `user` is the value given to ApplyCustomDsp.
 * slot 1  get parameters:  int32_t fn(void* block, int32_t capacity)
 *         Copies the library's parameter block into `block` (at most `capacity` bytes); returns its size.
 * slot 2  set parameters:  void fn(const void* block)
 *         Takes the parameter block the library documents (it reads only its own size).
 * slot 3  send command:    int32_t fn(void* hostWidget, const char* command)
 *         "AboutBox": shows the library's about box over the host window (a QWidget*); returns 0
 *         when the command is known, -1 otherwise.
 * slot 4  editor display:  int32_t fn(int32_t show, void* hostWidget, int32_t left, int32_t top)
 *         show 1: creates (once) and shows the library's editor as a child of the host window with
 *         its top-left corner at (left, top) pixels; show 0: hides it. Returns 0, or -1 when the
 *         library has no editor.
 * slot 5  editor information: int32_t fn(int32_t* shown, int32_t* width, int32_t* height)
 *         The editor's state and size in pixels; returns 0, or -1 without an editor.
 */
#ifndef SUITE_CUSTOM_DSP_LIBRARY_H
#define SUITE_CUSTOM_DSP_LIBRARY_H

#include <stdint.h>

#define SUITE_DSP_BLOCK_FRAMES 4096

#ifdef __cplusplus
extern "C" {
#endif

typedef void (*SuiteDspCallback)(float* samples, int32_t byteCount, int32_t user);
typedef int32_t (*SuiteDspGetParameters)(void* block, int32_t capacity);
typedef void (*SuiteDspSetParameters)(const void* block);
typedef int32_t (*SuiteDspSendCommand)(void* hostWidget, const char* command);
typedef int32_t (*SuiteDspEditorDisplay)(int32_t show, void* hostWidget, int32_t left, int32_t top);
typedef int32_t (*SuiteDspEditorGetInfo)(int32_t* shown, int32_t* width, int32_t* height);

#ifdef __cplusplus
}
#endif

#endif
