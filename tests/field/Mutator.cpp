/*
 * Produces damaged variants of sound inputs. Each call to next() copies a seed and damages it one
 * to three times, choosing by the shape of the bytes: a document has an attribute or tag changed,
 * a data file has one of its blocks changed and its length rewritten, and the rest is damaged byte
 * by byte. Values seen in the seeds are gathered beforehand, so that text can be swapped for other
 * text the same attribute has held.
 */
#include "Mutator.h"

#include <QRegularExpression>
#include <QtEndian>

namespace {

const QRegularExpression attribute(R"re((\w+)="([^"]*)")re");

const QByteArrayList absurdIntegers =
    QByteArray("0,-1,1,2,3,7,33,100,255,-1000,32767,65536,1000000,2147483647,-2147483648").split(',');
// The comma at the end adds an empty value to the list.
const QByteArrayList absurdValues =
    QByteArray("0,-1,99999999999,0.5,0.0001,1e-30,1e30,-1e30,1e300,NaN,Infinity,-Infinity,True,False,../..,|,")
        .split(',');

constexpr std::uint32_t absurdWords[] = {0,          1,          0xff,       0x7fff,     0x8000,
                                         0x10000,    0x1000000,  0x7fffffff, 0x80000000, 0xffffffff,
                                         0x7f800000, 0x7fc00000, 0x7f7fffff};

/// A data file's marker, version and time, after which come its documents, each behind its length.
constexpr int dataFileHead = 14;

// Latin-1 turns each byte into one character, so the positions in a match are also byte positions
// in the document. The replacements in damageDocument rely on this.
QList<QRegularExpressionMatch> attributesOf(const QByteArray& document)
{
    QList<QRegularExpressionMatch> found;
    for (const QRegularExpressionMatch& match : attribute.globalMatch(QString::fromLatin1(document)))
        found << match;
    return found;
}

bool isDocument(const QByteArray& bytes)
{
    return bytes.left(4).contains('<') && bytes.trimmed().endsWith('>');
}

/// The length of the document whose block begins there; 0 when none does.
int documentAt(const QByteArray& file, qsizetype at)
{
    // Needs more than the four length bytes before it reads them. In a file of 118 bytes, a block
    // at 14 can hold at most 118 - 14 - 4 = 100 bytes.
    const int length = at + 4 < file.size() ? qFromLittleEndian<qint32>(file.data() + at) : 0;
    return length > 0 && length <= file.size() - at - 4 && isDocument(file.mid(at + 4, length)) ? length : 0;
}

QByteArray littleEndian(std::uint32_t word)
{
    QByteArray bytes(4, 0);
    qToLittleEndian(word, bytes.data());
    return bytes;
}

} // namespace

Mutator::Mutator(QByteArrayList sound) : seeds(std::move(sound))
{
    for (const QByteArray& seed : seeds) {
        for (const QRegularExpressionMatch& match : attributesOf(seed))
            knownValues[match.captured(1).toLatin1()] << match.captured(2).toLatin1();
    }
}

QByteArray Mutator::next()
{
    QByteArray bytes = chance.oneOf(seeds);
    const bool blindly = chance.below(5) == 0;
    // The shape is judged anew each time, since earlier damage may have left something that is no
    // longer a document or data file.
    for (int left = 1 + chance.below(3); left > 0; --left) {
        if (!blindly && isDocument(bytes))
            damageDocument(bytes);
        else if (!blindly && documentAt(bytes, dataFileHead) > 0)
            damageDataFile(bytes);
        else
            damageBytes(bytes);
    }
    return bytes;
}

void Mutator::damageBytes(QByteArray& bytes)
{
    // Counts and lengths gather at the start.
    const int at = chance.below(chance.below(3) == 0 ? std::min<qsizetype>(bytes.size(), 32) : bytes.size());
    const QByteArray& other = chance.oneOf(seeds);
    switch (chance.below(8)) {
    case 0: bytes.truncate(at); break;
    case 1: bytes.remove(at, 1 + chance.below(16)); break;
    case 2: bytes.insert(at, other.mid(chance.below(other.size()), 64)); break;
    case 3:
    case 4: bytes.replace(at, 1, QByteArray(1, static_cast<char>(chance.below(256)))); break;
    // Takes the cases 5 to 7. Dividing and multiplying by 4 moves the place down to a multiple of
    // four, such as 14 to 12, so that a whole aligned word is hit.
    default: bytes.replace(chance.below(2) ? at : at / 4 * 4, 4, littleEndian(chance.oneOf(absurdWords)));
    }
}

void Mutator::damageDocument(QByteArray& document)
{
    const QList<QRegularExpressionMatch> attributes = attributesOf(document);
    if (attributes.isEmpty())
        return damageBytes(document);
    const QRegularExpressionMatch& chosen = chance.oneOf(attributes);
    // The positions come from the undamaged document, so they hold for one replacement only; each
    // branch below makes just one.
    const auto setValue = [&](const QByteArray& value) {
        document.replace(chosen.capturedStart(2), chosen.capturedLength(2), value);
    };
    const qsizetype tagStart = document.lastIndexOf('<', chosen.capturedStart());
    const QByteArray tag = document.mid(tagStart, document.indexOf('>', tagStart) + 1 - tagStart);

    const QByteArray value = chosen.captured(2).toLatin1();
    const int kind = chance.below(20);
    if (kind == 0) {
        document.remove(chosen.capturedStart(), chosen.capturedLength());
    } else if (kind == 1) {
        document.replace(tagStart, tag.size(), tag.repeated(chance.oneOf(std::array{0, 2, 40})));
    } else if (kind < 4 || (kind < 14 && !value.contains('0') && value.toDouble() == 0)) {
        setValue(chance.oneOf(knownValues.value(chosen.captured(1).toLatin1(), absurdValues)));
    } else {
        // A single value is a list of one. In "1 2.5 3" one item changes and the others stay, so
        // the list keeps its length unless the new item contains the separator.
        const char separator = value.contains('|') ? '|' : ' ';
        QByteArrayList items = value.split(separator);
        QByteArray& item = items[chance.below(items.size())];
        item = chance.oneOf(chance.below(item.contains('.') ? 2 : 6) == 0 ? absurdValues : absurdIntegers);
        setValue(items.join(separator));
    }
}

void Mutator::damageDataFile(QByteArray& file)
{
    std::vector<int> starts{dataFileHead};
    // Documents of 100 and 50 bytes give the starts 14, 118 and 172. The last start is where no
    // document follows, so choosing it damages the remainder of the file instead.
    while (const int length = documentAt(file, starts.back()))
        starts.push_back(starts.back() + 4 + length);

    const int at = chance.oneOf(starts);
    if (const int length = documentAt(file, at)) {
        QByteArray document = file.mid(at + 4, length);
        damageDocument(document);
        // Writes the length anew from the damaged document, so the reader gets past the block and
        // meets the damage inside it.
        file.replace(at, 4 + length, littleEndian(document.size()) + document);
    } else {
        QByteArray samples = file.mid(at);
        damageBytes(samples);
        file = file.left(at) + samples;
    }
}
