#pragma once

#include "CoreTarvik/Store/Files/RecordingStore.h"
#include "CoreTarvik/Store/Files/SettingsStore.h"
#include "CoreTarvik/Store/Files/SetupStore.h"
#include "CoreTarvik/Store/Files/TechniqueStore.h"
#include "Utilities/Storage/FileHandler.h"

/// The application's file store: the storage base, and a store for each kind of named file. They know where a file
/// lies and what it is called; what is in it belongs to the model and the data set.
class FileHandler : public Utilities::FileHandler,
                    public TechniqueStore,
                    public SettingsStore,
                    public SetupStore,
                    public RecordingStore {
public:
    explicit FileHandler(Platform::Unit& unit);
};
