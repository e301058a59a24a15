#pragma once

class AppState;

/// How far a key turns something. A press gives the fine step and a held key the coarse one; the first repeat makes up
/// the difference, so that a hold lands on whole coarse steps.
class RotationSteps {
public:
    /// Degrees.
    struct Step {
        float fine;
        float coarse;
    };

    /// For the angle modes that show tenths of a degree, and for the others.
    struct Steps {
        Step inTenths;
        Step inDegrees;
    };

    static constexpr Steps small{{0.1f, 1}, {1, 1}};
    static constexpr Steps large{{1, 10}, {10, 10}};
    static constexpr Steps alarmSector{{0.1f, 1}, {1, 5}};

    explicit RotationSteps(const AppState& state) : state(state) {}

    [[nodiscard]] float next(const Steps& steps);

private:
    const AppState& state;
    bool lastWasPress = false;
};
