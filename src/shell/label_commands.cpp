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

} // namespace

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
    const struct {
        const char* text;
        MenuItemHandle* item;
    } items[] = {
        {kContinueNumberingItem, &continueNumberingMenu_},
        {kRenumberItem, &renumberMenu_},
        {kCheckItem, &checkMenu_},
        {kPartsListItem, &partsListMenu_},
    };
    for (const auto& item : items) {
        if (error == kNoErr)
            error = suites().menu->AddMenuItem(self(), item.text, kLabelsGroup, item.text, 0,
                                               item.item);
    }
    return error;
}

Err ZororadavaPlugIn::AddLabelNotifiers() {
    Err error = suites().notifier->AddNotifier(self(), kLabelsNotifierName,
                                               kAIDocumentOpenedNotifier, &documentOpenedNotifier_);
    if (error == kNoErr)
        error = suites().notifier->AddNotifier(self(), kLabelsNotifierName,
                                               kAIArtTransformedNotifier, &artTransformedNotifier_);
    return error;
}

bool ZororadavaPlugIn::GoLabelMenuItem(MenuItemHandle item, Err* error) {
    if (item.isNull())
        return false;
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

Err ZororadavaPlugIn::NotifyLabels(NotifierMessage* message) {
    if (message->notifier == documentOpenedNotifier_ && !documentOpenedNotifier_.isNull())
        return zor::labelSetOptions.continueOnOpen ? zor::continueNumbering(false) : kNoErr;
    if (message->notifier != artTransformedNotifier_ || artTransformedNotifier_.isNull())
        return kUnhandledMsgErr;
    if (!zor::labelSetOptions.tipsFollowArt || message->notifyData == nullptr)
        return kNoErr;
    int moved = 0;
    return zor::followTransformedArt(suites(), *static_cast<ArtTransformNotice*>(message->notifyData),
                                     &moved);
}

} // namespace ai
