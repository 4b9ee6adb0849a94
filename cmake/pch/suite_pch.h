// The headers most files read, parsed once per build (cmake/Pch.cmake). Kept small on purpose:
// loading a precompiled header costs time in proportion to its size, and with the sanitizers a
// header of all of Qt loads as slowly as parsing what a file really includes.
#pragma once
#ifdef __cplusplus
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>
#endif
