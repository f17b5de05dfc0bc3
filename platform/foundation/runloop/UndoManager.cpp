/*
 * Records reversing actions in open groups, moves closed groups to the undo or redo stack, and
 * plays them back. Registrations pass through record(), which opens a group for the turn if none
 * is open, and closeGroup() picks the stack from state_. Undo and redo take a group off its stack
 * and let performGroup() collect what the actions register as the opposite step. Posting and
 * releasing can run outside code that calls back in, so stacks are checked again after posts, and
 * removed actions are destroyed only once the stacks are consistent.
 */
#include "foundation/runloop/UndoManager.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/runloop/RunLoop.h"
#include "foundation/text/String.h"
#include "foundation/values/Array.h"
#include "foundation/values/Dictionary.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <iterator>

namespace ns {

NS_DEFINE_CLASS_NAMED(UndoManager, "NSUndoManager")

NS_DEFINE_STRINGS(NSUndoManagerCheckpointNotification, NSUndoManagerWillUndoChangeNotification,
                  NSUndoManagerWillRedoChangeNotification, NSUndoManagerDidUndoChangeNotification,
                  NSUndoManagerDidRedoChangeNotification, NSUndoManagerDidOpenUndoGroupNotification,
                  NSUndoManagerWillCloseUndoGroupNotification, NSUndoManagerDidCloseUndoGroupNotification);

// Passes the death of a target on to the manager. The pointer back does not retain, so the watch
// does not keep its manager alive.
class UndoManager::TargetWatch final : public DeallocationListener {
public:
    explicit TargetWatch(UndoManager* manager) : manager_(manager) {}
    void objectWillDeallocate(Object* object) override { manager_->removeAllActionsWithTarget(object); }

private:
    UndoManager* manager_;
};

// The turns of the main run loop, not of the current one, close the group of the turn.
UndoManager::UndoManager() : targetWatch_(std::make_shared<TargetWatch>(this)) {
    RunLoop::mainRunLoop()->addObserver(this);
}

UndoManager::~UndoManager() {
    RunLoop::mainRunLoop()->removeObserver(this);
    // Arguments released with the stacks may take targets with them; the
    // watch must be gone by then.
    targetWatch_.reset();
}

// Operations that post hold the manager (`keep`): an observer may release it.
void UndoManager::post(const char* name) { NotificationCenter::defaultCenter()->postNotificationName(name, this); }

void UndoManager::registerUndoWithTarget(Object* target, SEL selector, Object* object) {
    if (selector.isNull() || selector.arity() > 1)
        raise(NSInvalidArgumentException, "UndoManager: %@ must take one argument or none", selector.name());
    // The target is captured as a plain pointer and the argument in a Ref. The pointer is not used
    // after the target's death, because performGroup() skips actions whose target has been
    // cleared.
    record(target, [target, selector, argument = Ref<Object>(object)] {
        if (selector.arity() == 0)
            target->performSelector(selector);
        else
            target->performSelector(selector, argument.get());
    });
}

void UndoManager::registerUndoWithTarget(Object* target, std::function<void()> handler) {
    if (!handler) raise(NSInvalidArgumentException, "UndoManager: no handler to register");
    record(target, std::move(handler));
}

void UndoManager::record(Object* target, std::function<void()> perform) {
    // A null target raises even while registration is off; a valid one is then ignored without
    // opening a group.
    if (!target) raise(NSInvalidArgumentException, "UndoManager: no target to register");
    if (!isUndoRegistrationEnabled()) return;
    Ref<UndoManager> keep(this);
    if (openGroups_.empty()) {
        if (!groupsByEvent_)
            raise(NSInternalInconsistencyException, "UndoManager: registerUndoWithTarget with no undo group open");
        beginUndoGrouping();
        // Marks the group as opened by the manager, so that runLoopTurnDidEnd() closes it; a group
        // begun explicitly waits for its own end.
        groupOfTurnOpen_ = true;
    }
    // Registrations made while undoing or redoing leave the redo stack alone: with steps B and C
    // to redo, redoing C records its reversal and B can still be redone.
    if (state_ == State::Collecting) {
        // A new change makes the undone ones unreachable.
        std::vector<Group> dropped = std::move(redoStack_);
        redoStack_.clear();
    }
    openGroups_.back().actions.push_back({target, std::move(perform)});
    watchDeallocation(target, targetWatch_);
}

void UndoManager::disableUndoRegistration() { ++disableCount_; }

void UndoManager::enableUndoRegistration() {
    if (disableCount_ == 0)
        raise(NSInternalInconsistencyException, "UndoManager: enableUndoRegistration without a matching disable");
    --disableCount_;
}

void UndoManager::beginUndoGrouping() {
    Ref<UndoManager> keep(this);
    // Posted before the new group exists, so what observers register now still goes to the group
    // around it.
    if (!openGroups_.empty()) post(NSUndoManagerCheckpointNotification);
    openGroups_.emplace_back();
    post(NSUndoManagerDidOpenUndoGroupNotification);
}

void UndoManager::endUndoGrouping() {
    Ref<UndoManager> keep(this);
    if (openGroups_.empty())
        raise(NSInternalInconsistencyException, "UndoManager: endUndoGrouping without beginUndoGrouping");
    post(NSUndoManagerCheckpointNotification);
    post(NSUndoManagerWillCloseUndoGroupNotification);
    if (openGroups_.empty()) return; // an observer closed it
    closeGroup();
    post(NSUndoManagerDidCloseUndoGroupNotification);
}

// A nested group hands on its actions but not its name. A parent holding a and a nested group
// holding b and c become a, b, c, which undo runs as c, b, a.
void UndoManager::closeGroup() {
    Group group = std::move(openGroups_.back());
    openGroups_.pop_back();
    if (!openGroups_.empty()) {
        auto& parent = openGroups_.back().actions;
        std::move(group.actions.begin(), group.actions.end(), std::back_inserter(parent));
        return;
    }
    groupOfTurnOpen_ = false;
    if (group.actions.empty()) return;
    // Only undoing fills the redo stack; new changes and the reversals recorded by a redo both go
    // to the undo stack.
    std::vector<Group>& stack = state_ == State::Undoing ? redoStack_ : undoStack_;
    stack.push_back(std::move(group));
    // Lets setActionName() still name this step after it has closed. Reversal groups got their
    // name in performGroup().
    if (state_ == State::Collecting) lastGroupIsOfThisTurn_ = true;
    std::vector<Group> dropped;
    trim(stack, dropped);
}

// Takes the excess from the front, where the oldest groups are, and leaves their destruction to
// the caller, after the stack is in order. With a limit of 3 and 5 groups, the first 2 go to
// `dropped`.
void UndoManager::trim(std::vector<Group>& stack, std::vector<Group>& dropped) const {
    if (levelsOfUndo_ == 0 || stack.size() <= static_cast<std::size_t>(levelsOfUndo_)) return;
    auto excess = static_cast<std::ptrdiff_t>(stack.size() - static_cast<std::size_t>(levelsOfUndo_));
    std::move(stack.begin(), stack.begin() + excess, std::back_inserter(dropped));
    stack.erase(stack.begin(), stack.begin() + excess);
}

void UndoManager::setLevelsOfUndo(int levels) {
    // A negative limit becomes 0, which trim() takes as no limit.
    levelsOfUndo_ = std::max(levels, 0);
    std::vector<Group> dropped;
    trim(undoStack_, dropped);
    trim(redoStack_, dropped);
}

// A single open group with actions counts as undoable, because undo() closes it before undoing.
// The pointer is good only until the stacks change.
const UndoManager::Group* UndoManager::groupToUndo() const {
    if (state_ == State::Collecting && openGroups_.size() == 1 && !openGroups_.front().actions.empty())
        return &openGroups_.front();
    return undoStack_.empty() ? nullptr : &undoStack_.back();
}

bool UndoManager::canUndo() const { return groupToUndo() != nullptr; }

// Not const, unlike canUndo(): an observer of the checkpoint may register a change, which empties
// the redo stack before the answer is given.
bool UndoManager::canRedo() {
    Ref<UndoManager> keep(this);
    post(NSUndoManagerCheckpointNotification);
    return !redoStack_.empty();
}

void UndoManager::undo() {
    Ref<UndoManager> keep(this);
    if (state_ != State::Collecting) raise(NSInternalInconsistencyException, "UndoManager: undo while undoing or redoing");
    if (openGroups_.size() > 1)
        raise(NSInternalInconsistencyException, "UndoManager: undo with %d nested undo groups open", groupingLevel());
    // If the open group has actions it becomes the top of the undo stack and is the one undone; an
    // empty one is dropped, and the step before it is undone.
    if (openGroups_.size() == 1) endUndoGrouping();
    undoNestedGroup();
}

void UndoManager::undoNestedGroup() {
    Ref<UndoManager> keep(this);
    if (state_ != State::Collecting) raise(NSInternalInconsistencyException, "UndoManager: undo while undoing or redoing");
    if (!openGroups_.empty()) raise(NSInternalInconsistencyException, "UndoManager: undoNestedGroup with an undo group open");
    post(NSUndoManagerCheckpointNotification);
    if (undoStack_.empty()) return;
    post(NSUndoManagerWillUndoChangeNotification);
    // An observer may have emptied the stack during the post; redo() checks twice for the same
    // reason.
    if (undoStack_.empty()) return;
    // Moved out first, so actions can change the stack without disturbing the running group.
    // removeAllActionsWithTarget() reaches that group through performing_.
    Group group = std::move(undoStack_.back());
    undoStack_.pop_back();
    // The group this flag described has left the stack; if it stayed set, setActionName() would
    // rename the older step now on top.
    lastGroupIsOfThisTurn_ = false;
    performGroup(group, State::Undoing);
    post(NSUndoManagerDidUndoChangeNotification);
}

void UndoManager::redo() {
    Ref<UndoManager> keep(this);
    if (state_ != State::Collecting) raise(NSInternalInconsistencyException, "UndoManager: redo while undoing or redoing");
    if (openGroups_.size() > 1)
        raise(NSInternalInconsistencyException, "UndoManager: redo with %d nested undo groups open", groupingLevel());
    // Closing a group that holds a new change leaves nothing to redo, as record() emptied the redo
    // stack.
    if (openGroups_.size() == 1) endUndoGrouping();
    post(NSUndoManagerCheckpointNotification);
    if (redoStack_.empty()) return;
    post(NSUndoManagerWillRedoChangeNotification);
    if (redoStack_.empty()) return;
    Group group = std::move(redoStack_.back());
    redoStack_.pop_back();
    performGroup(group, State::Redoing);
    post(NSUndoManagerDidRedoChangeNotification);
}

void UndoManager::performGroup(Group& group, State state) {
    state_ = state;
    // The actions' own registrations form the group that reverses this one, under the same name.
    openGroups_.emplace_back();
    openGroups_.back().actionName = group.actionName;
    performing_ = &group;
    try {
        // The index is tested before it is lowered, so three actions run as 2, 1, 0 and an empty
        // group runs none.
        for (std::size_t i = group.actions.size(); i-- > 0;) {
            if (!group.actions[i].target) continue; // its target died meanwhile
            // A copy, because the action may destroy its own target, and
            // removeAllActionsWithTarget() then empties the stored function while this one is
            // still running.
            std::function<void()> perform = group.actions[i].perform;
            perform();
        }
    } catch (...) {
        // Keep the manager usable: what ran so far stays reversible.
        performing_ = nullptr;
        while (!openGroups_.empty()) closeGroup();
        state_ = State::Collecting;
        // The exception reaches the caller of undo() or redo(), so the notification that follows a
        // finished step is not posted.
        throw;
    }
    performing_ = nullptr;
    while (openGroups_.size() > 1) closeGroup(); // groups an action left open
    // An action may have closed the collecting group itself or called removeAllActions(), so there
    // may be none left.
    if (!openGroups_.empty()) closeGroup();
    // Reset only after the groups are closed, since closeGroup() chooses the stack by state_.
    state_ = State::Collecting;
}

void UndoManager::setActionName(std::string_view actionName) {
    if (!isUndoRegistrationEnabled()) return;
    // The outermost group gets the name, since a nested one loses its own when it is merged into
    // its parent.
    if (!openGroups_.empty())
        openGroups_.front().actionName = actionName;
    else if (lastGroupIsOfThisTurn_ && !undoStack_.empty())
        undoStack_.back().actionName = actionName;
}

Ref<Dictionary> UndoManager::structuredStackDescriptions() const {
    auto describe = [](const std::vector<Group>& groups) {
        std::vector<Ref<Object>> list;
        for (const Group& group : groups) {
            Ref<MutableDictionary> entry = make<MutableDictionary>();
            entry->setObjectForKey(String::with(group.actionName).get(), "actionName");
            entry->setObjectForKey(Number::withUnsigned(group.actions.size()).get(), "actions");
            list.push_back(entry);
        }
        return Array::with(list);
    };
    Ref<MutableDictionary> stacks = make<MutableDictionary>();
    stacks->setObjectForKey(describe(undoStack_).get(), "undo");
    stacks->setObjectForKey(describe(redoStack_).get(), "redo");
    stacks->setObjectForKey(describe(openGroups_).get(), "open");
    return stacks;
}

std::string UndoManager::undoActionName() const {
    // The same choice as canUndo(), so the name can come from a group that is still open.
    const Group* group = groupToUndo();
    return group ? group->actionName : std::string();
}

std::string UndoManager::redoActionName() const {
    return redoStack_.empty() ? std::string() : redoStack_.back().actionName;
}

std::string UndoManager::undoMenuTitleForUndoActionName(std::string_view actionName) const {
    return actionName.empty() ? std::string("Undo") : "Undo " + std::string(actionName);
}

std::string UndoManager::redoMenuTitleForUndoActionName(std::string_view actionName) const {
    return actionName.empty() ? std::string("Redo") : "Redo " + std::string(actionName);
}

// A group being performed is a local of undo() or redo() and is not in these lists, so its
// remaining actions still run.
void UndoManager::removeAllActions() {
    std::vector<Group> dropped;
    for (auto* stack : {&undoStack_, &redoStack_, &openGroups_}) {
        std::move(stack->begin(), stack->end(), std::back_inserter(dropped));
        stack->clear();
    }
    groupOfTurnOpen_ = false;
    lastGroupIsOfThisTurn_ = false;
}

// Removed actions are kept in `dropped` until the end: releasing an argument may destroy another
// target and enter this method again through the watch.
void UndoManager::removeAllActionsWithTarget(Object* target) {
    std::vector<Action> dropped;
    auto scrub = [&](Group& group) {
        // Keeps the order of the remaining actions, on which undo depends, and leaves the removed
        // ones intact to be moved out.
        auto it = std::stable_partition(group.actions.begin(), group.actions.end(),
                                        [target](const Action& a) { return a.target != target; });
        std::move(it, group.actions.end(), std::back_inserter(dropped));
        group.actions.erase(it, group.actions.end());
    };
    for (auto* stack : {&undoStack_, &redoStack_, &openGroups_})
        for (Group& group : *stack) scrub(group);
    std::vector<Group> emptied;
    // Open groups stay even when emptied, because their matching end must still find them;
    // closeGroup() drops them then.
    for (auto* stack : {&undoStack_, &redoStack_}) {
        auto it = std::stable_partition(stack->begin(), stack->end(), [](const Group& g) { return !g.actions.empty(); });
        std::move(it, stack->end(), std::back_inserter(emptied));
        stack->erase(it, stack->end());
    }
    // performGroup() walks this group by index, so its actions are blanked in place, not erased;
    // the null target makes the loop skip them.
    if (performing_)
        for (Action& action : performing_->actions)
            if (action.target == target) {
                dropped.push_back({nullptr, std::exchange(action.perform, nullptr)});
                action.target = nullptr;
            }
}

void UndoManager::runLoopTurnDidEnd(std::string_view mode) {
    if (!runLoopModesMatch(runLoopModes_, mode)) return;
    Ref<UndoManager> keep(this);
    // If an explicit group is still open inside the group of the turn, both stay open until a
    // later turn ends with only the outer one left.
    if (groupsByEvent_ && groupOfTurnOpen_ && openGroups_.size() == 1 && state_ == State::Collecting)
        endUndoGrouping();
    // Cleared after the close above, which sets it.
    lastGroupIsOfThisTurn_ = false;
}

} // namespace ns
