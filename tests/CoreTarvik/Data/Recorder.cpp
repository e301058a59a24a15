/*
 * Prepares a technique, then turns known samples into the raw words of a block and passes them
 * through the data set as if they had been received. The use functions change only the technique,
 * so start() has to follow them, and recording comes after it.
 */
#include "Recorder.h"

void Recorder::useArray(DriveMode mode, ArrayAssembly assembly)
{
    technique.setProbe(ProbeType::SurfaceArray);
    technique.setArrayAssembly(assembly);
    technique.setMode(mode);
    technique.setEncoderSampling(true);
    technique.setBufferCm(10);
}

void Recorder::useScanner(DriveMode mode)
{
    technique.setProbe(ProbeType::RotatingScanner);
    technique.setMotor(MotorType::Druva);
    technique.setMode(mode);
    // Slices a minute over slices a turn: at 1000 a second and 50 a turn, 1200.
    technique.setRpm(technique.SampleRate() * 60 / slicesPerTurn);
}

void Recorder::start()
{
    data.init(technique, probe, 0, true);
    for (const auto& channel : data.channels())
        channel->coils().setScale(CountScale, CountScale);
    recorded = 0;
}

void Recorder::record(int slices, const Signal& signal)
{
    std::vector<std::int16_t> block;
    for (const int end = recorded + slices; recorded < end; ++recorded) {
        for (int chan = 0; chan < technique.NumRawChans(); ++chan) {
            // A KellTrans channel adds no words of its own.
            for (int coil = 0; data.ChanType(chan) != ChanType::KellTrans && coil < data.channel(chan).NumCoils();
                 ++coil) {
                const EcDataPoint point = signal(recorded, chan, coil);
                block.insert(block.end(), {point.h, point.v});
            }
        }
        // The count goes low word first: 70000 becomes 4464 and 1.
        if (const std::int32_t count = axialCount(recorded); data.InfoChan().hasAxialCounts())
            block.insert(block.end(), {static_cast<std::int16_t>(count), static_cast<std::int16_t>(count >> 16)});
        block.insert(block.end(),
                     {0, 0, 0, 0, 0, static_cast<std::int16_t>(recorded), recorded % slicesPerTurn == 7, 0});
    }
    data.receiveData(block);
    data.prepareData();
}

void Recorder::record(const std::vector<EcDataPoint>& points)
{
    // `first` is copied before the recording moves `recorded` on; otherwise the index would stay
    // 0.
    record(static_cast<int>(points.size()),
           [&, first = recorded](int slice, int, int) { return points[slice - first]; });
}

EcDataPoint Recorder::pattern(int slice, int chan, int coil)
{
    // Channel 1, coil 4 gives -105; beyond 100 coils the channels would overlap.
    return {static_cast<std::int16_t>(slice + 1), static_cast<std::int16_t>(-100 * chan - coil - 1)};
}

std::vector<EcDataPoint> samplesOf(const ECData& data, int chan)
{
    const RingView<EcDataPoint> raw = data.channel(chan).ReadOnlyRawData();
    std::vector<EcDataPoint> samples;
    for (int slice = 0; slice < raw.length; ++slice)
        for (int coil = 0; coil < raw.width; ++coil)
            samples.push_back(raw.at(slice, coil));
    return samples;
}
