#pragma once

#include "CoreTarvik/Data/Chain/FilterChain.h"
#include "CoreTarvik/Data/Channel/ChannelCoils.h"
#include "CoreTarvik/Data/Channel/RevolutionRows.h"

/// What raw, mix and layer channels have in common: a filter chain that ends in the channel's own null, rotation and
/// scales, and for a rotating scanner one row for each revolution.
class ProcessedChannel {
public:
    Q_DISABLE_COPY_MOVE(ProcessedChannel)

    [[nodiscard]] ChannelCoils& coils() { return coilSettings; }
    [[nodiscard]] const ChannelCoils& coils() const { return coilSettings; }
    [[nodiscard]] FilterChain& chain() { return filterChain; }
    [[nodiscard]] const FilterChain& chain() const { return filterChain; }

    [[nodiscard]] int NumCoils() const { return coilSettings.size(); }
    [[nodiscard]] int NumSlices() const { return filterChain.held().length; }
    [[nodiscard]] const RevolutionShape& Revolutions() const { return rows.Shape(); }
    /// Values in a scan: those of a revolution's row, or else the coils.
    [[nodiscard]] int DataWidth() const { return rows ? rows.Shape().width : NumCoils(); }

    /// Brings the display values up to date.
    PreparedWindow prepareData() { return filterChain.prepareData(coilSettings.all()); }
    /// The same, and the per-revolution rows too. Without such rows it gives the slices.
    PreparedWindow prepareData2d(double trans_pct);
    /// The rows alone; nothing when there are none.
    PreparedWindow prepareRows(double trans_pct);

    void RevalidatePreparedData() { filterChain.RevalidatePreparedData(); }

    /// Makes each coil's filtered signal, `end_offset` slices before the newest one shown, its null.
    /// Without filters it takes the raw samples, whose rows are not lined up.
    void balanceData(int end_offset);

protected:
    explicit ProcessedChannel(const ChannelHost& host) : host(host), filterChain(host), coilSettings(host, filterChain)
    {
    }
    virtual ~ProcessedChannel() = default;

    /// Brings the rows up to date from `slices`, and returns the window on them.
    virtual PreparedWindow updateRows(const PreparedWindow& slices, double trans_pct) = 0;

    /// After the raw ring has been emptied.
    void restart(bool nulls_too);

    const ChannelHost& host;
    FilterChain filterChain;
    ChannelCoils coilSettings;
    RevolutionRows rows;
};
