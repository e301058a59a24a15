#pragma once

#include "Utilities/Xml/XmlElement.h"
#include "Utilities/Xml/XmlWriter.h"

// One table of attributes serves both directions:
//
//     void attributes(auto& xml, auto& channel)
//     {
//         xml("freq", channel.frequency);
//         xml("drive", channel.drive, {.form = "0.00"});
//         xml("depth_mode", channel.depthMode, {.since = 15});
//     }
//
// An `AttributeWriter` writes every row. An `AttributeReader` reads the rows that the file's version has and leaves the
// other values as they are.

namespace Utilities {

struct AttributeRule {
    int since = 0;         ///< The first version that has it, in tenths.
    const char* form = ""; ///< How a number is written.
    bool optional = false; ///< Whether a file of that version may still lack it.
};

class AttributeWriter {
public:
    explicit AttributeWriter(XmlWriter& writer) : writer(writer) {}

    void operator()(const QString& name, const auto& value, const AttributeRule& rule = {}) const
    {
        writer.attribute(name, value, rule.form);
    }

private:
    XmlWriter& writer;
};

class AttributeReader {
public:
    AttributeReader(const XmlElement& element, int version) : element(element), version(version) {}

    template <class T>
    void operator()(const QString& name, T& value, const AttributeRule& rule = {}) const
    {
        if (version >= rule.since && (!rule.optional || element.has(name)))
            value = element.get<T>(name);
    }

private:
    const XmlElement& element;
    int version;
};

} // namespace Utilities
