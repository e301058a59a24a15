#pragma once

#include "Utilities/Text/EnumNames.h"
#include "Utilities/Text/Format.h"

#include <QByteArray>
#include <QXmlStreamWriter>

namespace Utilities {

/// Builds a settings document in memory, as UTF-8 with numbers in the invariant culture.
class XmlWriter {
public:
    XmlWriter();

    void startElement(const QString& name) { stream.writeStartElement(name); }
    void endElement() { stream.writeEndElement(); }

    /// Enumerations are written by name, bools as "True" and "False", numbers in the given form of `formatValue`.
    template <class T>
    void attribute(const QString& name, const T& value, const QString& form = {})
    {
        if constexpr (std::is_enum_v<T>)
            writeAttribute(name, enumName(value));
        else
            writeAttribute(name, formatValue(value, form));
    }

    /// Closes the open elements and gives the document.
    [[nodiscard]] QByteArray finish();

private:
    void writeAttribute(const QString& name, QString text);

    QByteArray document;
    QXmlStreamWriter stream{&document};
};

} // namespace Utilities
