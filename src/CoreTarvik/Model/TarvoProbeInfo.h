#pragma once

#include "CoreTarvik/Model/Probe/FlexFamilyInfo.h"
#include "CoreTarvik/Model/Probe/TarvoEncoderAssembly.h"

#include <vector>

class TarvoTechnique;

/// The probe that is attached, or was when a recording was made: the surface array ("flex") as its memory chip names
/// it, the motorised scanner, and the encoders. A new record describes no probe: the rigid array, without encoders.
class TarvoProbeInfo : public QObject {
    Q_OBJECT

public:
    /// How old files give the encoder's direction.
    enum class SlewMode { Off, SlewForward, SlewReverse };
    Q_ENUM(SlewMode)

    TarvoProbeInfo();

    [[nodiscard]] static std::vector<FlexFamilyInfo> FlexProbes();
    /// The family of `FlexProbes` that has this id.
    [[nodiscard]] static std::optional<FlexFamilyInfo> knownFlexFamily(const QString& id);
    /// An unknown id is a rigid probe that is its own family.
    [[nodiscard]] static FlexFamilyInfo findFlexFamily(const QString& id);
    /// The id, and its assembly in brackets.
    [[nodiscard]] static QString DisplayName(const QString& id);

    [[nodiscard]] const QString& FlexId() const { return flexid; }
    [[nodiscard]] const QString& FlexName() const { return flexname; }
    [[nodiscard]] const QString& FlexSN() const { return flexsn; }
    /// Also fits the encoder that goes with the probe's family.
    void setFlexId(const QString& id);
    void setFlexName(const QString& name) { update(flexname, name); }
    void setFlexSN(const QString& serial) { update(flexsn, serial); }
    void ClearFlex();

    /// How far and how long the array has been used, and how long the electronic module has; as shown, and not stored.
    [[nodiscard]] const QString& FlexDistance() const { return flexdist; }
    [[nodiscard]] const QString& FlexTime() const { return flextime; }
    [[nodiscard]] const QString& EmTime() const { return emtime; }
    void setFlexDistance(const QString& text) { update(flexdist, text); }
    void setFlexTime(const QString& text) { update(flextime, text); }
    void setEmTime(const QString& text) { update(emtime, text); }

    [[nodiscard]] ArrayAssembly FlexFamily() const { return family.Assembly; }
    [[nodiscard]] float BraceletSeparationCm() const { return family.BraceletSep; }
    [[nodiscard]] float AbsoluteArraySensingWidthCm() const { return family.AbsoluteSensingWidth; }
    [[nodiscard]] float ReflectionArraySensingWidthCm() const { return family.ReflectionSensingWidth; }
    [[nodiscard]] float KellSeparationCm() const { return family.KellSep; }
    [[nodiscard]] float KellSensingWidthCm() const { return family.KellSensingWidth; }

    [[nodiscard]] const QString& DruvaId() const { return druvaid; }
    [[nodiscard]] const QString& DruvaName() const { return druvaname; }
    [[nodiscard]] const QString& DruvaSN() const { return druvasn; }
    void setDruvaId(const QString& id) { update(druvaid, id); }
    void setDruvaName(const QString& name) { update(druvaname, name); }
    void setDruvaSN(const QString& serial) { update(druvasn, serial); }
    void ClearDruva();

    [[nodiscard]] TarvoEncoderAssembly& EncoderAssembly() { return encoders; }
    [[nodiscard]] const TarvoEncoderAssembly& EncoderAssembly() const { return encoders; }
    /// Fits the encoder that goes with the technique's probe, or with the array's family when no technique is given.
    /// An array keeps a scanner frame or a custom encoder that the operator chose.
    void ValidateEncoderAssembly(const TarvoTechnique& technique);
    void ValidateEncoderAssembly();

    [[nodiscard]] bool Editing() const { return editing; }
    void setEditing(bool on);

    [[nodiscard]] bool Matches(const TarvoProbeInfo& other) const;
    /// Also ends editing.
    void assign(const TarvoProbeInfo& other);
    void NotifyForLanguageChange() { emit changed(); }

    [[nodiscard]] QByteArray save() const;
    /// After a failure, what was read up to it holds.
    [[nodiscard]] bool load(QByteArrayView document);

signals:
    /// Anything in the record, the encoders included.
    void changed();

private:
    void update(QString& field, const QString& value);
    void fitArrayEncoder();
    [[nodiscard]] bool read(const Utilities::XmlElement& element);

    TarvoEncoderAssembly encoders;
    FlexFamilyInfo family;
    QString flexid, flexname, flexsn, flexdist, flextime, emtime;
    QString druvaid, druvaname, druvasn;
    bool editing = false;
};
