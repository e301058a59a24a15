#pragma once

#include <QtGlobal>

#include <random>

/// How many times a harness goes round: the number in that environment variable, for a long round, or else `brief`.
[[nodiscard]] inline int roundsFrom(const char* variable, int brief)
{
    return qEnvironmentVariableIsSet(variable) ? qEnvironmentVariableIntValue(variable) : brief;
}

/// The same throws on every machine. TARVIK_FIELD_SEED gives others.
class Chance {
public:
    /// From 0 to `count` - 1; 0 when there is nothing to choose from.
    int below(qsizetype count) { return count > 0 ? static_cast<int>(engine() % count) : 0; }
    const auto& oneOf(const auto& choices) { return choices[below(std::ssize(choices))]; }

private:
    std::mt19937 engine{static_cast<unsigned>(roundsFrom("TARVIK_FIELD_SEED", 1))};
};
