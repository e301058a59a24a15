#include "CoreTarvik/Data/Files/BalanceInfo.h"

#include "Base/Log.h"
#include "Instrument/ECInstrument.h"

namespace {

constexpr Base::Logger Log{"BalanceInfo"};
constexpr std::int32_t Unknown = -1;

static_assert(sizeof(BalanceRegisters::PerFrequency) == 16, "It is stored as it lies in memory");

} // namespace

BalanceInfo::BalanceInfo(const ECInstrument& instrument)
    : registers(instrument.balanceRegisters()), inst_num_chans(instrument.getNumChans()),
      inst_probetype(static_cast<int>(instrument.getProbeType())),
      inst_drivemode(static_cast<int>(instrument.getDriveMode())),
      inst_arraytype(static_cast<int>(instrument.getArrayType()))
{
}

Base::Bytes BalanceInfo::writeTo() const
{
    Base::ByteWriter file;
    for (const BalanceRegisters::Record& record : registers.records) {
        file.writeBool(record.abBalHighResolution);
        file.write(record.afBalOffsetDC);
        file.write(record.frequencies);
    }
    for (const std::optional<int>& value : {inst_num_chans, inst_probetype, inst_drivemode, inst_arraytype})
        file.write<std::int32_t>(value.value_or(Unknown));
    return file.release();
}

bool BalanceInfo::readFrom(Base::ByteView file)
{
    const auto identity = {&inst_num_chans, &inst_probetype, &inst_drivemode, &inst_arraytype};
    for (std::optional<int>* value : identity)
        value->reset();

    try {
        Base::ByteReader reader(file);
        for (BalanceRegisters::Record& record : registers.records) {
            record.abBalHighResolution = reader.readBool();
            record.afBalOffsetDC = reader.read<float>();
            record.frequencies = reader.read<decltype(record.frequencies)>();
        }
        if (reader.atEnd())
            return true;
        for (std::optional<int>* value : identity)
            if (const auto stored = reader.read<std::int32_t>(); stored != Unknown)
                *value = stored;
        return true;
    } catch (const Base::CorruptData& error) {
        Log.because(error).error("unable to read balance_info.dat");
        return false;
    }
}

bool BalanceInfo::suits(const ECInstrument& instrument) const
{
    const BalanceInfo now(instrument);
    const auto agrees = [&](std::optional<int> BalanceInfo::*value) {
        return !(this->*value) || this->*value == now.*value;
    };
    const bool isArray = inst_probetype == static_cast<int>(Hardware::ProbeType::SurfaceArray);
    return agrees(&BalanceInfo::inst_num_chans) && agrees(&BalanceInfo::inst_probetype) &&
           agrees(&BalanceInfo::inst_drivemode) && (!isArray || agrees(&BalanceInfo::inst_arraytype));
}

void BalanceInfo::assignToInstrument(ECInstrument& instrument) const
{
    instrument.setBalanceRegisters(suits(instrument) ? registers : BalanceRegisters{});
}
