#pragma once

#include "Base/Bytes.h"

#include <functional>

/// Takes the next piece of a file that is too large to build in memory. False when it could not, which ends the
/// writing.
using ByteSink = std::function<bool(Base::ByteView)>;
