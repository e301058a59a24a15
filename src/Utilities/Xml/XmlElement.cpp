/*
 * Parses a whole XML document into a tree of elements and answers lookups by name and attribute on
 * it. Parsing keeps a stack of the open elements, and each start tag adds a child to the one on
 * top. The lookups hand out pointers into the tree, so they last no longer than it does. Mandatory
 * data that is missing ends in Base::CorruptData.
 */
#include "Utilities/Xml/XmlElement.h"

#include "Base/Rounding.h"

#include <QXmlStreamReader>

namespace Utilities {
namespace {

/// No file of ours nests deeper than four; the limit keeps a hostile one from exhausting the stack.
constexpr std::size_t deepestNesting = 32;

} // namespace

XmlElement XmlElement::parse(QByteArrayView document)
{
    XmlElement top;
    // These pointers survive the growth of the vectors they point into: an element gets a new
    // sibling only after it was closed and popped, so a reallocation moves closed elements alone.
    std::vector<XmlElement*> open{&top};
    for (QXmlStreamReader reader(document.toByteArray()); !reader.atEnd();) {
        reader.readNext();
        if (reader.hasError())
            throw Base::CorruptData(reader.errorString().toStdString());
        // The count includes the nameless top, so with 32 elements open it is 33 and the next
        // token throws.
        if (reader.isDTD() || open.size() > deepestNesting)
            throw Base::CorruptData("not a settings document");
        if (reader.isEndElement()) {
            open.pop_back();
        } else if (reader.isStartElement()) {
            XmlElement& element = open.back()->inner.emplace_back();
            element.tag = reader.name().toString();
            for (const QXmlStreamAttribute& attribute : reader.attributes())
                element.attributes.emplace_back(attribute.name().toString(), attribute.value().toString());
            open.push_back(&element);
        }
    }
    if (top.inner.empty())
        throw Base::CorruptData("the document is empty");
    return std::move(top.inner.front());
}

std::vector<const XmlElement*> XmlElement::findAll(const QString& name) const
{
    std::vector<const XmlElement*> found;
    if (tag == name)
        found.push_back(this);
    for (const XmlElement& child : inner)
        std::ranges::copy(child.findAll(name), std::back_inserter(found));
    return found;
}

const XmlElement* XmlElement::find(const QString& name) const
{
    const std::vector<const XmlElement*> found = findAll(name);
    return found.empty() ? nullptr : found.front();
}

const XmlElement& XmlElement::require(const QString& name) const
{
    if (const XmlElement* element = find(name))
        return *element;
    throw Base::CorruptData("element " + name.toStdString() + " is missing");
}

int XmlElement::version() const
{
    // Rounds to the nearest integer, with halves to even: "1.25" gives 12.5 and so 12.
    return Base::roundTo(get<double>("version") * 10);
}

std::optional<QString> XmlElement::text(const QString& attribute) const
{
    const auto found = std::ranges::find(attributes, attribute, &std::pair<QString, QString>::first);
    return found == attributes.end() ? std::nullopt : std::optional(found->second);
}

void XmlElement::refuse(const QString& attribute) const
{
    throw Base::CorruptData(("attribute " + attribute + " of " + tag + " is missing or not valid").toStdString());
}

} // namespace Utilities
