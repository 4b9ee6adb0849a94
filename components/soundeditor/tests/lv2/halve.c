/* A tiny LV2 plug-in for the tests: one audio input, one output at half the level, no controls. */
#include <lv2/core/lv2.h>
#include <stdlib.h>

typedef struct {
  const float* in;
  float* out;
} Halve;

/* calloc leaves both pointers null, so the host must connect both ports before run(). Without
   memory the host gets NULL, LV2's sign of a failed instantiation. */
static LV2_Handle instantiate(const LV2_Descriptor* d, double rate, const char* path, const LV2_Feature* const* f) {
  (void)d, (void)rate, (void)path, (void)f;
  return calloc(1, sizeof(Halve));
}

static void connect(LV2_Handle h, uint32_t port, void* data) {
  Halve* self = (Halve*)h;
  if (port == 0) self->in = (const float*)data;
  if (port == 1) self->out = (float*)data;
}

/* Each sample is read before its index is written, so both ports may share one buffer. */
static void run(LV2_Handle h, uint32_t n) {
  Halve* self = (Halve*)h;
  for (uint32_t i = 0; i < n; ++i) self->out[i] = self->in[i] * 0.5f;
}

static void cleanup(LV2_Handle h) { free(h); }

static const LV2_Descriptor descriptor = {"urn:audiosuite:test:halve", instantiate, connect, NULL, run, NULL, cleanup,
                                          NULL};

/* Hosts count the index up from 0 until NULL ends the list. */
LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) { return index == 0 ? &descriptor : NULL; }
