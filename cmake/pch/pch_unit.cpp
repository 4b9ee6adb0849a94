// Carries the shared precompiled header for libraries.
