#pragma once

#include "Base/Bytes.h"
#include "Instrument/InstrumentConfig.h"

#include <optional>

class ECInstrument;

/// The result of a hardware null and the configuration that it belongs to: the content of "balance_info.dat".
class BalanceInfo {
public:
    /// No balance, for any configuration.
    BalanceInfo() = default;
    explicit BalanceInfo(const ECInstrument& instrument);

    [[nodiscard]] Base::Bytes writeTo() const;
    /// A failure is logged; what was read up to it holds. Old files end before the configuration.
    [[nodiscard]] bool readFrom(Base::ByteView file);

    /// A balance that was taken with another configuration clears the instrument's registers instead.
    void assignToInstrument(ECInstrument& instrument) const;

private:
    [[nodiscard]] bool suits(const ECInstrument& instrument) const;

    BalanceRegisters registers;
    std::optional<int> inst_num_chans;
    std::optional<int> inst_probetype;
    std::optional<int> inst_drivemode;
    std::optional<int> inst_arraytype;
};
