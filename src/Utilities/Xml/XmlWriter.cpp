#include "Utilities/Xml/XmlWriter.h"

namespace Utilities {

XmlWriter::XmlWriter()
{
    stream.setAutoFormatting(true);
    stream.setAutoFormattingIndent(2);
    stream.writeStartDocument();
}

QByteArray XmlWriter::finish()
{
    stream.writeEndDocument();
    return document;
}

void XmlWriter::writeAttribute(const QString& name, QString text)
{
    // XML has no way to hold the other control characters, and one of them would make the whole file unreadable.
    text.removeIf([](QChar letter) { return letter < u' ' && !QStringView(u"\t\n\r").contains(letter); });
    stream.writeAttribute(name, text);
}

} // namespace Utilities
