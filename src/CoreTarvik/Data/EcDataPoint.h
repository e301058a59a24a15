#pragma once

#include "CoreTarvik/Model/EcDataPoint.h"
