/*
 * Turns the version record into a one-element XML document and back, using one attribute list for
 * both directions so that the names written are the names read. Saving restamps the record itself
 * as well as the document.
 */
#include "CoreTarvik/Model/VersionInformation.h"

#include "Utilities/Xml/XmlAttributes.h"

namespace {

void attributes(const auto& xml, VersionInformation& versions)
{
    xml("current_sw_version", versions.SwVersionWhenSaved, {.optional = true});
    xml("sw_version_when_acquired", versions.SwVersionWhenAcquired, {.optional = true});
    xml("fpga_version_when_acquired", versions.FpgaVersionWhenAcquired, {.optional = true});
}

} // namespace

QString VersionInformation::CurrentSwVersion()
{
    return TARVIK_VERSION;
}

void VersionInformation::setAllToCurrent(const QString& fpgaVersion)
{
    SwVersionWhenAcquired = SwVersionWhenSaved = CurrentSwVersion();
    FpgaVersionWhenAcquired = fpgaVersion;
}

QByteArray VersionInformation::saveTo()
{
    SwVersionWhenSaved = CurrentSwVersion();
    Utilities::XmlWriter writer;
    writer.startElement("VersionInfo");
    attributes(Utilities::AttributeWriter(writer), *this);
    return writer.finish();
}

bool VersionInformation::loadFrom(QByteArrayView document)
{
    try {
        const auto root = Utilities::XmlElement::parse(document);
        const Utilities::AttributeReader reader(root.require("VersionInfo"), 0);
        // Cleared only once the element is found, so a document that throws before this point
        // leaves the old values in place.
        clearVersions();
        attributes(reader, *this);
        return true;
    } catch (const Base::CorruptData&) {
        return false;
    }
}
