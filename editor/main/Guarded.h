#pragma once
#include "shared/Guarded.h"
