// The commands on the labels as a set, in a "Labels" sub-menu of the host's Object menu, and
// the two notifications they follow: a document opened (numbering may continue by itself) and
// objects the user transformed (tips may follow the art).
#include "labelset/follow_art.h"
#include "labelset/renumber.h"
#include "labelset/set_options.h"
#include "shell/zororadava_plugin.h"
#include "ui/dialogs/label_set_dialogs.h"

namespace ai {

namespace {

constexpr const char* kObjectMenuGroup = "Object";
constexpr const char* kLabelsGroup = "Labels";
constexpr const char* kContinueNumberingItem = "Continue Numbering";
constexpr const char* kRenumberItem = "Renumber Labels\u2026";
constexpr const char* kCheckItem = "Check Labels\u2026";
constexpr const char* kPartsListItem = "Parts List\u2026";
constexpr const char* kLabelsNotifierName = "ZororadavaLabels";
// The two options: each item says what choosing it will do, as the panel's item does.
constexpr const char* kContinueOnOpenOn = "Continue Numbering on Open";
constexpr const char* kContinueOnOpenOff = "Stop Continuing Numbering on Open";
constexpr const char* kFollowOn = "Let Tips Follow the Art";
constexpr const char* kFollowOff = "Stop Tips Following the Art";
constexpr const char* kSeparator = "-";

// The text names the change, not the state: with continueOnOpen true the item reads "Stop
// Continuing Numbering on Open".
const char* continueOnOpenText() {
    return zor::labelSetOptions.continueOnOpen ? kContinueOnOpenOff : kContinueOnOpenOn;
}
const char* followText() {
    return zor::labelSetOptions.tipsFollowArt ? kFollowOff : kFollowOn;
}

} // namespace

// Called last by AddMenus, whose result is this one. The stored options are read first because the
// texts of the two option items are computed from them while the table below is built.
Err ZororadavaPlugIn::AddLabelMenus() {
    zor::readLabelSetOptions(suites().preference);
    MenuItemHandle opener;
    Err error = suites().menu->AddMenuItem(self(), kLabelsGroup, kObjectMenuGroup, kLabelsGroup, 0,
                                           &opener);
    // A host without an Object menu has no place for the commands; the rest works without them.
    if (error == kNotFoundErr)
        return kNoErr;
    MenuGroupHandle group;
    if (error == kNoErr)
        error = suites().menu->AddMenuGroupAsSubMenu(kLabelsGroup, 0, opener, &group);
    MenuItemHandle separator;
    // The name passed for an option item is constant, while its displayed text depends on the
    // option's current value. The separator's handle goes to a local because nothing refers to it
    // later.
    const struct {
        const char* name;
        const char* text;
        int32_t options;
        MenuItemHandle* item;
    } items[] = {
        {kContinueNumberingItem, kContinueNumberingItem, 0, &continueNumberingMenu_},
        {kRenumberItem, kRenumberItem, 0, &renumberMenu_},
        {kCheckItem, kCheckItem, 0, &checkMenu_},
        {kPartsListItem, kPartsListItem, 0, &partsListMenu_},
        {"Labels options", kSeparator, 0, &separator},
        {kContinueOnOpenOn, continueOnOpenText(), kMenuItemWantsUpdateOption, &continueOnOpenMenu_},
        {kFollowOn, followText(), kMenuItemWantsUpdateOption, &followArtMenu_},
    };
    // Once a call has failed, including the sub-menu's creation above, the remaining items are
    // skipped and that first error is returned.
    for (const auto& item : items) {
        if (error == kNoErr)
            error = suites().menu->AddMenuItem(self(), item.name, kLabelsGroup, item.text,
                                               item.options, item.item);
    }
    return error;
}

// Both subscriptions carry the same name, so NotifyLabels tells them apart by the handles filled
// in here.
Err ZororadavaPlugIn::AddLabelNotifiers() {
    Err error = suites().notifier->AddNotifier(self(), kLabelsNotifierName,
                                               kAIDocumentOpenedNotifier, &documentOpenedNotifier_);
    if (error == kNoErr)
        error = suites().notifier->AddNotifier(self(), kLabelsNotifierName,
                                               kAIArtTransformedNotifier, &artTransformedNotifier_);
    return error;
}

// Returns true only for the two option items, which lets UpdateMenuItem go on to the panel's item
// otherwise.
bool ZororadavaPlugIn::UpdateLabelMenuItem(MenuItemHandle item) {
    // Without this test a null item would match an option handle that was never filled, as when
    // the host has no Object menu.
    if (item.isNull())
        return false;
    if (item == continueOnOpenMenu_)
        suites().menu->SetItemText(item, continueOnOpenText());
    else if (item == followArtMenu_)
        suites().menu->SetItemText(item, followText());
    else
        return false;
    return true;
}

// Returns whether the item belongs to this set. The error is written only in that case, so the
// caller's value stands when false is returned.
bool ZororadavaPlugIn::GoLabelMenuItem(MenuItemHandle item, Err* error) {
    if (item.isNull())
        return false;
    if (item == continueOnOpenMenu_ || item == followArtMenu_) {
        // A reference, so that the flip below changes the shared option itself and the store call
        // then sees the new value.
        bool& option = item == continueOnOpenMenu_ ? zor::labelSetOptions.continueOnOpen
                                                   : zor::labelSetOptions.tipsFollowArt;
        option = !option;
        *error = zor::storeLabelSetOptions(suites().preference);
        // The text is refreshed even when storing failed, because the option in memory has
        // changed: going from false to true turns "Let Tips Follow the Art" into "Stop Tips
        // Following the Art".
        UpdateLabelMenuItem(item);
        return true;
    }
    if (item == continueNumberingMenu_)
        *error = zor::continueNumbering(true);
    else if (item == renumberMenu_)
        *error = zor::runRenumberDialog();
    else if (item == checkMenu_)
        *error = zor::runCheckDialog();
    else if (item == partsListMenu_)
        *error = zor::runPartsListDialog();
    else
        return false;
    return true;
}

// Answers kUnhandledMsgErr for a notifier that is not one of the two, which Notify turns into
// kNoErr. The null tests keep a subscription that was never made from matching a null notifier.
Err ZororadavaPlugIn::NotifyLabels(NotifierMessage* message) {
    if (message->notifier == documentOpenedNotifier_ && !documentOpenedNotifier_.isNull())
        return zor::labelSetOptions.continueOnOpen ? zor::continueNumbering(false) : kNoErr;
    if (message->notifier != artTransformedNotifier_ || artTransformedNotifier_.isNull())
        return kUnhandledMsgErr;
    // This comes before the cast below, which dereferences the notification's data.
    if (!zor::labelSetOptions.tipsFollowArt || message->notifyData == nullptr)
        return kNoErr;
    // The call needs somewhere to put its count; only its error code is passed on.
    int moved = 0;
    return zor::followTransformedArt(
        suites(), *static_cast<ArtTransformNotice*>(message->notifyData), &moved);
}

} // namespace ai
