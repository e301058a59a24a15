#pragma once

#include "CoreTarvik/State/Keys/SoftKeys.h"
#include "Platform/Clock.h"

#include <QObject>

#include <any>
#include <map>
#include <optional>
#include <typeindex>

/// What all screens share. `App` makes one as soon as the controller exists, and it outlives every screen.
class ScreenContext : public QObject {
    Q_OBJECT

public:
    /// `heldKeyRepeats` grows while an instrument key is held and is 1 otherwise.
    ScreenContext(Platform::Clock& clock, SoftKeys& softKeys, std::function<int()> heldKeyRepeats);
    ~ScreenContext() override;

    [[nodiscard]] static ScreenContext& current();

    /// What screens of one kind remember from one opening to the next, such as the row last used. Each kind declares
    /// a struct of its own for it.
    template <class Memory>
    [[nodiscard]] Memory& memory()
    {
        return std::any_cast<Memory&>(memories.try_emplace(typeid(Memory), Memory{}).first->second);
    }

    Platform::Clock& clock;
    SoftKeys& softKeys;
    const std::function<int()> heldKeyRepeats;
    /// Whether the carrier board is of the first generation; none until that is known.
    std::optional<bool> IsV1Hardware;

signals:
    /// The language or a unit has changed: open screens make their texts again.
    void textsChanged();

private:
    std::map<std::type_index, std::any> memories;
};
