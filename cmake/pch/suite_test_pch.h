// Executables (mostly test executables) also share GoogleTest's header.
#pragma once
#include "suite_pch.h"
#ifdef __cplusplus
#include <gtest/gtest.h>
#endif
