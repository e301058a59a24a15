/*
 * Slides one coil's values through sorted windows, where a short test window around the centre
 * decides between the centre itself and the values nearest the null.
 */
#include "CoreTarvik/Data/Chain/GreenZone.h"

#include "Base/Rounding.h"

namespace {

int testSize(int winsize)
{
    return Base::roundTo(std::sqrt(winsize)) | 1;
}

} // namespace

GreenZone::GreenZone(int winsize, float cutoff)
    : winsize(winsize), cutoff(cutoff), testLag((winsize - testSize(winsize)) / 2), horz(winsize), vert(winsize),
      test(testSize(winsize))
{
}

void GreenZone::clear()
{
    horz.clear();
    vert.clear();
    test.clear();
}

std::optional<PlanePoint> GreenZone::push(PlanePoint point)
{
    horz.add(point.h);
    vert.add(point.v);
    // A window of 9 has a test window of 3 and a lag of 3: the ninth value brings in the sixth, so
    // the test covers the fourth to sixth, around the fifth.
    if (vert.size() > testLag)
        test.add(vert.unsortedAt(vert.size() - 1 - testLag));
    if (!vert.filled())
        return {};

    if (std::abs(test.endFarthestNull()) <= cutoff)
        return PlanePoint{horz.pointNearestNull(), vert.pointNearestNull()};
    const int centre = winsize - 1 - winsize / 2;
    return PlanePoint{horz.unsortedAt(centre), vert.unsortedAt(centre)};
}
