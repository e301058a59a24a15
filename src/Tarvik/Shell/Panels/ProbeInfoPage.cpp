/*
 * Describes the attached probe as rows for `SettingsPanel`: probe and encoder settings that can be
 * edited, then facts that can only be read. The editing flag lives in `TarvoProbeInfo`; this page
 * toggles it through the state and reads it back. A panel change or a starting acquisition ends
 * the editing.
 */
#include "Tarvik/Shell/Panels/ProbeInfoPage.h"

#include "CoreTarvik/Control/ECController.h"
#include "Instrument/ECInstrument.h"
#include "Tarvik/Widgets/Converters/ChoiceTexts.h"
#include "Tarvik/Widgets/Converters/MeasureTexts.h"

ProbeInfoPage::ProbeInfoPage(QWidget* parent)
    : SettingsPanel(KeyTable::probeEditing, &AppState::probeInfoSelectAction, parent)
{
    connect(&state.ProbeInfo(), &TarvoProbeInfo::changed, this, [this] {
        // The left-over editor goes first, because `refreshIfShown` does nothing while a child
        // screen is open.
        closeEditorOfEndedEditing();
        refreshIfShown();
    });
    connect(&state, &AppState::handlePanelChanged, this, &ProbeInfoPage::checkPanelChange);
    connect(&state, &AppState::checkStartAcquire, this, &ProbeInfoPage::disableProbeEdit);
    connect(&state, &AppState::probeInfoToggleEditAction, this,
            [this] { isEditing() ? disableProbeEdit() : beginEditing(); });
}

QString ProbeInfoPage::heading() const
{
    // Under its waterfall the panel has no room for a title.
    return isEditing() ? Aapp::Translate("Probe") : QString();
}

std::vector<SettingRow> ProbeInfoPage::settingRows() const
{
    using enum TechSettingsControlType;
    const TarvoProbeInfo& probe = state.ProbeInfo();
    const TarvoEncoderAssembly& encoders = probe.EncoderAssembly();
    const QString name =
        probe.FlexId().isEmpty() ? Aapp::Translate("None") : TarvoProbeInfo::DisplayName(probe.FlexId());

    std::vector<SettingRow> rows{
        {{.label = Aapp::Translate("Probe"), .value = name}, GenericFlexId},
        {{.label = Aapp::Translate("Encoder Type"), .value = EncoderTypeString(encoders.AssemblyType())}, EncoderType},
    };
    // The resolution row needs a custom assembly and a first encoder; the pointer is dereferenced
    // only after this test.
    if (encoders.AssemblyType() == EncoderAssemblyType::Custom && encoders.Encoder1()) {
        const QString resolution = Enc1CountsPerUnitString(*encoders.Encoder1(), state.Options().LengthUnit());
        rows.push_back({{.label = Aapp::Translate("Encoder Resolution"), .value = resolution}, EncoderResolution});
    }
    rows.push_back(
        {{.label = Aapp::Translate("Encoder Polarity"), .value = EncoderPolarityString(encoders)}, EncoderPolarity});

    const Row::Fact identity[] = {
        {Aapp::Translate("Description"), probe.FlexName()},
        {Aapp::Translate("Serial Number"), probe.FlexSN()},
        {Aapp::Translate("Distance Scanned"), probe.FlexDistance()},
        {Aapp::Translate("Probe Run Time"), probe.FlexTime()},
        {Aapp::Translate("Module Run Time"), probe.EmTime()},
    };
    // These rows have no setting type, so they get no action. A fact without a value, such as an
    // empty serial number, gets no row.
    for (const auto& [label, value] : identity) {
        if (!value.isEmpty())
            rows.push_back({{.kind = Row::Kind::Note, .label = label, .value = value}});
    }
    return rows;
}

bool ProbeInfoPage::isEditing() const
{
    return state.ProbeInfo().Editing();
}

void ProbeInfoPage::beginEditing()
{
    // The state offers a toggle, so calling this while already editing would end it. Callers check
    // `isEditing` first.
    state.toggleProbeInfoEdit();
}

TechSettingsControl::Subject ProbeInfoPage::subjectOf(std::optional<int>) const
{
    // The channel is ignored because every setting here belongs to the probe.
    return &state.ProbeInfo();
}

void ProbeInfoPage::checkPanelChange()
{
    // This runs on arrival as well as on departure, so the page opens for browsing. On arrival the
    // usage figures are then updated from the instrument's inquiry.
    disableProbeEdit();
    if (state.ActivePanel() == PanelFunction::ProbeInfo)
        state.Status_FlexUsageUpdate(controller.Instrument().inquiry());
}

void ProbeInfoPage::disableProbeEdit()
{
    // The editor closes while editing still holds, so `closeEditorOfEndedEditing` finds nothing
    // left over. The check before the toggle keeps this from starting an edit.
    doneWithControl();
    if (isEditing())
        state.toggleProbeInfoEdit();
}
