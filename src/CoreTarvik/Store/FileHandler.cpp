/*
 * Wires the stores to the storage base they share.
 */
#include "CoreTarvik/Store/FileHandler.h"

#include "Platform/Unit.h"

// Without the casts, `*this` would also match each store's copy constructor.
FileHandler::FileHandler(Platform::Unit& unit)
    : Utilities::FileHandler(unit), TechniqueStore(static_cast<Utilities::FileHandler&>(*this)),
      SettingsStore(static_cast<Utilities::FileHandler&>(*this)), SetupStore(*this, *this),
      RecordingStore(*this, *this, unit.calendar())
{
}
