#pragma once
// Steps that a window runs "with errors passed over": a failing step is skipped without a
// message and the next one runs.
template <class F>
void guarded(F&& f) {
  try {
    f();
  } catch (...) {
  }
}
