/*
 * Supplies the pieces that a key row is put together from: looks for the flags, sets of arrows,
 * and small builders that turn a text and an action into a soft key. A row takes a look for each
 * soft key and one set of arrows; the look alone decides which flags of a key the row changes.
 * Actions are member pointers, so building a row runs none of them. The shared keys come ahead of
 * the two functions that return whole rows.
 */
#pragma once

#include "CoreTarvik/State/AppState.h"
#include "Utilities/Text/Aapp.h"

/// The vocabulary that the rows of the key table are written in.
namespace KeyTable {

using S = AppState;

// Switches the highlight off and leaves the lock bits alone, so a locked key stays locked when its
// row is built anew.
inline constexpr KeyLook plain{BtnState::Highlighted, {}};
inline constexpr KeyLook highlighted{BtnState::Highlighted, BtnState::Highlighted};
// Clears the lock bits and leaves the highlight. It suits a key whose action takes no lock: one
// left by the previous row would otherwise carry over.
inline constexpr KeyLook unlocked{lockBits, {}};
inline constexpr KeyLook plainUnlocked{lockBits | BtnState::Highlighted, {}};
// Highlight on and the lock bits off, as for a Done key in the place of a key that can be locked.
inline constexpr KeyLook highlightedAlone{lockBits | BtnState::Highlighted, BtnState::Highlighted};
// The highlight and the lock bits are all decided, but the value holds just Locked, so the rest go
// off. The row itself sets the lock here, whatever the key held before.
inline constexpr KeyLook lockedAlone{lockBits | BtnState::Highlighted, BtnState::Locked};

// clang-format off
//                                     Up                                  Down                                  Left                                  Right
inline constexpr Arrows browsing      {&S::incChannelAction,               &S::decChannelAction,                 &S::decPanelAction,                   &S::incPanelAction};
// Differs from browsing in Left and Right, which change the display mode instead of the panel.
inline constexpr Arrows watching      {&S::incChannelAction,               &S::decChannelAction,                 &S::decDisplayModeAction,             &S::incDisplayModeAction};
// Up and Down take the small step, Left and Right the large one. In dataWindow and triggerOffset
// it is the other way round.
inline constexpr Arrows rotating      {&S::incRotationSmallAction,         &S::decRotationSmallAction,           &S::decRotationLargeAction,           &S::incRotationLargeAction};
inline constexpr Arrows scaling       {&S::incScaleYAction,                &S::decScaleYAction,                  &S::decScaleXAction,                  &S::incScaleXAction};
inline constexpr Arrows cursor        {&S::adjustCursorUpAction,           &S::adjustCursorDownAction,           &S::adjustCursorLeftAction,           &S::adjustCursorRightAction};
inline constexpr Arrows dataWindow    {&S::incLissPctActionBig,            &S::decLissPctActionBig,              &S::decLissPctAction,                 &S::incLissPctAction};
inline constexpr Arrows coilMask      {&S::coilMaskUpAction,               &S::coilMaskDownAction,               &S::coilMaskLeftAction,               &S::coilMaskRightAction};
inline constexpr Arrows balancePoint  {&S::adjustBalancePositionUpAction,  &S::adjustBalancePositionDownAction,  &S::adjustBalancePositionLeftAction,  &S::adjustBalancePositionRightAction};
inline constexpr Arrows triggerOffset {&S::incTrigOffsetBigAction,         &S::decTrigOffsetBigAction,           &S::decTrigOffsetAction,              &S::incTrigOffsetAction};
inline constexpr Arrows orientation   {&S::incCscanYRotAction,             &S::decCscanYRotAction,               &S::decCscanXRotAction,               &S::incCscanXRotAction};
inline constexpr Arrows alarmSize     {&S::incAlarmHeightAction,           &S::decAlarmHeightAction,             &S::decAlarmWidthAction,              &S::incAlarmWidthAction};
inline constexpr Arrows alarmPosition {&S::moveAlarmUpAction,              &S::moveAlarmDownAction,              &S::moveAlarmLeftAction,              &S::moveAlarmRightAction};
inline constexpr Arrows boxSize       {&S::incMeasBoxHeightAction,         &S::decMeasBoxHeightAction,           &S::decMeasBoxWidthAction,            &S::incMeasBoxWidthAction};
inline constexpr Arrows boxPosition   {&S::moveMeasBoxUpAction,            &S::moveMeasBoxDownAction,            &S::moveMeasBoxLeftAction,            &S::moveMeasBoxRightAction};
// Up and Down change the channel, so the arrows move the box sideways only.
inline constexpr Arrows boxAlongTrace {&S::incChannelAction,               &S::decChannelAction,                 &S::moveMeasBoxLeftAction,            &S::moveMeasBoxRightAction};
inline constexpr Arrows wizardSteps   {nullptr,                            nullptr,                              &S::decWizardStepAction,              &S::incWizardStepAction};
inline constexpr Arrows depthPoints   {&S::incChannelAction,               &S::decChannelAction,                 &S::decWizardStepAction,              &S::incWizardStepAction};
inline constexpr Arrows channelsOnly  {&S::incChannelAction,               &S::decChannelAction,                 nullptr,                              nullptr};
inline constexpr Arrows panelsOnly    {nullptr,                            nullptr,                              &S::decPanelAction,                   &S::incPanelAction};
// Up and Down scale in both swept sets. Left and Right change the display mode here and move the
// cursor in sweptStopped.
inline constexpr Arrows sweptLive     {&S::incSweptScaleAction,            &S::decSweptScaleAction,              &S::decDisplayModeAction,             &S::incDisplayModeAction};
inline constexpr Arrows sweptStopped  {&S::incSweptScaleAction,            &S::decSweptScaleAction,              &S::adjustCursorLeftAction,           &S::adjustCursorRightAction};
// The three iso sets keep the frequency on Up and Down and differ in what Left and Right change:
// nothing, the drive or the gain.
inline constexpr Arrows isoFrequency  {&S::incIsoFreqAction,               &S::decIsoFreqAction,                 nullptr,                              nullptr};
inline constexpr Arrows isoDrive      {&S::incIsoFreqAction,               &S::decIsoFreqAction,                 &S::decIsoDriveAction,                &S::incIsoDriveqAction};
inline constexpr Arrows isoGain       {&S::incIsoFreqAction,               &S::decIsoFreqAction,                 &S::decIsoGainAction,                 &S::incIsoGainAction};
inline constexpr Arrows appList       {&S::appListUpAction,                &S::appListDownAction,                &S::appListLeftAction,                &S::appListRightAction};
inline constexpr Arrows techList      {&S::techListUpAction,               &S::techListDownAction,               &S::techListLeftAction,               &S::techListRightAction};
// Left and Right still change the panel while reading. In techEditing the view takes them, so they
// no longer lead to another panel.
inline constexpr Arrows techReading   {&S::techViewUpAction,               &S::techViewDownAction,               &S::decPanelAction,                   &S::incPanelAction};
inline constexpr Arrows techEditing   {&S::techViewUpAction,               &S::techViewDownAction,               &S::techViewLeftAction,               &S::techViewRightAction};
inline constexpr Arrows probeEditing  {&S::probeInfoUpAction,              &S::probeInfoDownAction,              &S::probeInfoLeftAction,              &S::probeInfoRightAction};
inline constexpr Arrows toolsList     {&S::toolsViewUpAction,              &S::toolsViewDownAction,              &S::toolsViewLeftAction,              &S::toolsViewRightAction};
inline constexpr Arrows standalone    {&S::standaloneUpAction,             &S::standaloneDownAction,             &S::standaloneLeftAction,             &S::standaloneRightAction};
// clang-format on

/// A soft key with the translation of `text`.
[[nodiscard]] inline SoftKeyEntry key(const char* text, KeyAction action, KeyLook look = {}, KeyAction then = nullptr)
{
    // The text is translated at each call, so a row holds the language of the moment it was built.
    return {Aapp::Translate(text), action, look, then};
}

/// One that leads on to a list: "Tools...".
[[nodiscard]] inline SoftKeyEntry listKey(const char* text, KeyAction action, KeyLook look = {})
{
    // The dots are added after the translation, so the text must come without them.
    return {Aapp::Translate(text) + "...", action, look};
}

[[nodiscard]] inline SoftKeyEntry blank(KeyLook look = {})
{
    // The look still applies to an empty key: blank(plain) takes its highlight off.
    return {.look = look};
}

/// `entry` where it applies, and otherwise a blank key.
[[nodiscard]] inline SoftKeyEntry onlyIf(bool applies, const SoftKeyEntry& entry)
{
    // The blank key keeps the look of the entry, so the flags come out the same either way, while
    // both actions are dropped. The caller builds the entry even when it does not apply, so its
    // arguments must be valid in both cases.
    return applies ? entry : blank(entry.look);
}

/// The keys that mean the same while acquiring and on a panel.
[[nodiscard]] SoftKeyEntry autoRotateKey(const AppState& state);
[[nodiscard]] SoftKeyEntry autoScaleKey(const AppState& state);
// The default look decides no flag; a row that has to change the highlight or a lock passes its
// own.
[[nodiscard]] SoftKeyEntry sweptAutoScaleKey(const AppState& state, KeyLook look = {});
/// Its second lock is offered on a sweep display, and where there is a C-scan to turn.
[[nodiscard]] SoftKeyEntry positionKey(const AppState& state, bool showsCscan);
[[nodiscard]] KeyAction selectWhileScaling(const AppState& state);

// An empty result passes through keyLayoutFor unchanged.
[[nodiscard]] std::optional<KeyLayout> whileAcquiring(const AppState& state);
[[nodiscard]] std::optional<KeyLayout> onPanel(const AppState& state);

} // namespace KeyTable
