#pragma once
// Records how to undo changes, in groups: undo reverts the last group (its
// actions in reverse order) and the actions registered meanwhile form the
// group that redo runs. By default a registration made outside any group
// opens one that closes at the end of the run loop's turn, so one event
// gives one undo step; explicit groups nest, and a nested group's actions
// become part of the group around it.
//
// Targets are not retained; arguments are. When a target is destroyed its
// actions are dropped, so an undo never calls a dead object. Groups that end
// without actions are dropped, so Undo is never offered for nothing.
#include "foundation/runtime/DeallocationWatch.h"
#include "foundation/runtime/Object.h"
#include "foundation/runloop/RunLoopMode.h"
#include "foundation/runloop/RunLoopObserver.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ns {

class Dictionary;

NS_EXPORT_STRINGS(NSUndoManagerCheckpointNotification, NSUndoManagerWillUndoChangeNotification,
                  NSUndoManagerWillRedoChangeNotification, NSUndoManagerDidUndoChangeNotification,
                  NSUndoManagerDidRedoChangeNotification, NSUndoManagerDidOpenUndoGroupNotification,
                  NSUndoManagerWillCloseUndoGroupNotification, NSUndoManagerDidCloseUndoGroupNotification);

class NS_EXPORT UndoManager : public Object, private RunLoopObserver {
    NS_OBJECT(UndoManager, Object)

    ~UndoManager() override;
    UndoManager& operator=(const UndoManager&) = delete;

    // `selector` is sent to the target with `object` (or with nothing when it takes nothing).
    void registerUndoWithTarget(Object* target, SEL selector, Object* object);
    // The callable may use the target; it is dropped if the target dies first.
    void registerUndoWithTarget(Object* target, std::function<void()> handler);

    // Counted: registrations are ignored until each disable is matched by an enable.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return disableCount_ == 0; }

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return static_cast<int>(openGroups_.size()); }
    bool groupsByEvent() const { return groupsByEvent_; }
    void setGroupsByEvent(bool groupsByEvent) { groupsByEvent_ = groupsByEvent; }
    // The modes whose turns close the group of the turn (the default mode):
    // changes made during a tracking loop join the group of the event that started it.
    const RunLoopModes& runLoopModes() const { return runLoopModes_; }
    void setRunLoopModes(RunLoopModes modes) { runLoopModes_ = std::move(modes); }

    bool canUndo() const;
    // Posts a checkpoint first, so that observers can record what is pending.
    bool canRedo();
    // Closes the group of the turn if it is open, then undoes the last group.
    void undo();
    void redo();
    // Undoes the last closed group; no group may be open.
    void undoNestedGroup();
    bool isUndoing() const { return state_ == State::Undoing; }
    bool isRedoing() const { return state_ == State::Redoing; }

    // Names the group being recorded (while undoing: the redo group), or,
    // when none is open, the group last recorded in this turn of the run
    // loop. A name set for a change that recorded nothing thus never renames
    // an earlier step. Ignored while registration is off.
    void setActionName(std::string_view actionName);
    std::string undoActionName() const;
    std::string redoActionName() const;
    std::string undoMenuItemTitle() const { return undoMenuTitleForUndoActionName(undoActionName()); }
    std::string redoMenuItemTitle() const { return redoMenuTitleForUndoActionName(redoActionName()); }
    std::string undoMenuTitleForUndoActionName(std::string_view actionName) const;
    std::string redoMenuTitleForUndoActionName(std::string_view actionName) const;

    // The most groups kept on each stack, oldest dropped first; 0 is no limit.
    int levelsOfUndo() const { return levelsOfUndo_; }
    void setLevelsOfUndo(int levels);

    // For the developer: "undo", "redo" and "open", each a list of the
    // groups (oldest first) as their "actionName" and count of "actions".
    Ref<Dictionary> structuredStackDescriptions() const;

    // Empties both stacks and drops the open groups.
    void removeAllActions();
    void removeAllActionsWithTarget(Object* target);

protected:
    UndoManager();
    UndoManager(const UndoManager&) = delete;

private:
    enum class State { Collecting, Undoing, Redoing };
    struct Action {
        Object* target;
        std::function<void()> perform;
    };
    struct Group {
        std::vector<Action> actions;
        std::string actionName;
    };
    class TargetWatch;

    void record(Object* target, std::function<void()> perform);
    // Closes the innermost group without announcing it.
    void closeGroup();
    void performGroup(Group& group, State state);
    void trim(std::vector<Group>& stack, std::vector<Group>& dropped) const;
    const Group* groupToUndo() const;
    void post(const char* name);
    void runLoopTurnDidEnd(std::string_view mode) override;

    std::vector<Group> undoStack_;
    std::vector<Group> redoStack_;
    std::vector<Group> openGroups_;
    // The group whose actions are running; target deaths scrub it too.
    Group* performing_ = nullptr;
    State state_ = State::Collecting;
    int disableCount_ = 0;
    int levelsOfUndo_ = 0;
    bool groupsByEvent_ = true;
    bool groupOfTurnOpen_ = false;
    // The group on top of the undo stack was closed in the current turn.
    bool lastGroupIsOfThisTurn_ = false;
    RunLoopModes runLoopModes_{NSDefaultRunLoopMode};
    std::shared_ptr<TargetWatch> targetWatch_;
};

} // namespace ns
