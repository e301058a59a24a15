#pragma once

#include <QObject>

class ECController;

/// Finds out, once per installation, which generation the unit's carrier board is, and remembers it in a marker file.
/// Screens read the result as `ScreenContext::IsV1Hardware`.
class HardwareGeneration : public QObject {
public:
    explicit HardwareGeneration(ECController& controller);

private:
    void updateIsCarrierV1(bool firstGeneration);

    ECController& controller;
};
