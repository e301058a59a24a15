#pragma once

#include "Rounds.h"

#include <QByteArrayList>
#include <QHash>

/// Damages sound files. Most blind damage is refused at the door, so it also makes the kind that gets past it: a
/// well-formed document with an absurd value, inside a block whose length is right.
class Mutator {
public:
    explicit Mutator(QByteArrayList seeds);

    [[nodiscard]] QByteArray next();

private:
    void damageBytes(QByteArray& bytes);
    void damageDocument(QByteArray& document);
    void damageDataFile(QByteArray& file);

    QByteArrayList seeds;
    QHash<QByteArray, QByteArrayList> knownValues; ///< By attribute, from all the seeds.
    Chance chance;
};
