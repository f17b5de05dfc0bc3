/*
 * Drives the undo manager through a small model object and a run loop that the tests turn by hand.
 * A change to the model registers its own reversal; the reversals made in one turn gather in a
 * group, and the end of the turn closes that group into one step. Undoing runs the reversals,
 * which register again and so become the redo. Tests that switch off grouping by event must open
 * and close groups themselves before they change the model.
 */
#include "VirtualTime.h"

#include "foundation/runtime/Exception.h"
#include "foundation/runloop/NotificationCenter.h"
#include "foundation/values/Number.h"
#include "foundation/runloop/UndoManager.h"

#include <gmock/gmock.h>

using ns::UndoManager;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A model whose every change records its own undo, as the document engine's objects do.
class UndoShape : public ns::Object {
    // Registers one change by method name and boxed argument, the other by a closure, so both ways
    // are exercised. The name "setWidth:" must be declared in describeClass for the first to find
    // its method.
    NS_OBJECT(UndoShape, ns::Object)
    static void describeClass(ns::ClassBuilder<UndoShape>& b) { b.method("setWidth:", &UndoShape::setWidth); }

    // The null default suits instances that serve only as observers; setWidth and moveTo use the
    // manager unchecked and need a real one.
    explicit UndoShape(UndoManager* undoManager = nullptr) : undo_(undoManager) {}

    void setWidth(int width) {
        // The old width has to be boxed before the assignment below. When an undo calls setWidth,
        // this same line records the redo.
        undo_->registerUndoWithTarget(this, "setWidth:", ns::toObject(width_));
        width_ = width;
    }
    void moveTo(int x) {
        int old = x_;
        // The old position is captured by value, but `this` is a plain pointer, so the entry must
        // not outlive the target.
        undo_->registerUndoWithTarget(this, [this, old] { moveTo(old); });
        x_ = x;
    }
    int width_ = 10;
    int x_ = 0;

private:
    // Not owned: the manager has to live as long as changes are made.
    UndoManager* undo_;
};
NS_DEFINE_CLASS_NAMED(UndoShape, "UndoShape") // RuntimeTests has a UndoShape of its own

class UndoManagerTest : public VirtualTimeTest {
protected:
    // Must stay declared before `shape`, whose initializer uses it.
    ns::Ref<UndoManager> undo = ns::make<UndoManager>();
    ns::Ref<UndoShape> shape = ns::make<UndoShape>(undo);
};

TEST_F(UndoManagerTest, ChangesOfOneTurnFormOneNamedStepThatUndoesAndRedoes) {
    EXPECT_FALSE(undo->canUndo());
    EXPECT_EQ(undo->undoMenuItemTitle(), "Undo");
    shape->setWidth(20);
    shape->moveTo(5);
    undo->setActionName("resize graphic");
    loop->runOneTurn(); // the event ends
    shape->moveTo(7);
    undo->setActionName("move graphic");
    loop->runOneTurn();
    EXPECT_EQ(undo->undoMenuItemTitle(), "Undo move graphic");

    // Only the second turn is reverted: x goes from 7 back to 5 and the width stays 20.
    undo->undo();
    EXPECT_EQ(shape->x_, 5);
    EXPECT_EQ(undo->undoActionName(), "resize graphic");
    EXPECT_EQ(undo->redoMenuItemTitle(), "Redo move graphic");
    undo->undo();
    EXPECT_EQ(shape->x_, 0);
    EXPECT_EQ(shape->width_, 10);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_TRUE(undo->canRedo());

    undo->redo();
    EXPECT_EQ(shape->width_, 20);
    EXPECT_EQ(shape->x_, 5);
    EXPECT_EQ(undo->undoMenuItemTitle(), "Undo resize graphic");
    EXPECT_EQ(undo->redoMenuItemTitle(), "Redo move graphic");
    undo->redo();
    EXPECT_EQ(shape->x_, 7);
    EXPECT_FALSE(undo->canRedo());

    undo->undo();
    shape->setWidth(30); // a new change drops what was undone
    EXPECT_FALSE(undo->canRedo());
}

// The entries hold the old positions 0, 1 and 2. Run backwards they end at 0; run forwards they
// would end at 2.
TEST_F(UndoManagerTest, UndoClosesTheOpenGroupOfTheTurnAndRevertsInReverseOrder) {
    shape->moveTo(1);
    shape->moveTo(2);
    shape->moveTo(3);
    // The group was opened by the first change, without a call to beginUndoGrouping.
    EXPECT_EQ(undo->groupingLevel(), 1);
    EXPECT_TRUE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(shape->x_, 0);
    undo->redo();
    EXPECT_EQ(shape->x_, 3);
}

TEST_F(UndoManagerTest, ExplicitGroupsNestIntoOneStep) {
    undo->beginUndoGrouping();
    shape->moveTo(1);
    undo->beginUndoGrouping();
    shape->setWidth(11);
    EXPECT_EQ(undo->groupingLevel(), 2);
    // Undo closes a group opened by the event, but refuses while explicit nested groups are open.
    EXPECT_THROW(undo->undo(), ns::Exception);
    undo->endUndoGrouping();
    // Set at level 1 after the inner group closed, so the name goes to the whole step.
    undo->setActionName("align");
    undo->endUndoGrouping();
    EXPECT_THROW(undo->endUndoGrouping(), ns::Exception);
    undo->beginUndoGrouping();
    undo->endUndoGrouping(); // empty: not a step
    EXPECT_EQ(undo->undoActionName(), "align");
    undo->undo();
    EXPECT_EQ(shape->x_, 0);
    EXPECT_EQ(shape->width_, 10);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(UndoManagerTest, ChangesDuringATrackingLoopJoinTheGroupOfTheEventThatStartedIt) {
    shape->moveTo(1); // the mouse-down
    for (int x = 2; x <= 4; ++x) {
        shape->moveTo(x); // drags
        // A turn in the tracking mode does not close the group; the later turn in the default mode
        // does. Undo therefore goes from 4 straight to 0.
        loop->runOneTurn(ns::NSEventTrackingRunLoopMode);
    }
    undo->setActionName("move");
    loop->runOneTurn();
    undo->undo();
    EXPECT_EQ(shape->x_, 0);
    EXPECT_FALSE(undo->canUndo());
}

TEST_F(UndoManagerTest, ActionNameNeverRenamesAStepOfAnEarlierTurn) {
    undo->setGroupsByEvent(false);
    undo->beginUndoGrouping();
    shape->moveTo(1);
    undo->endUndoGrouping();
    undo->setActionName("move"); // names the step just closed
    loop->runOneTurn();
    undo->setActionName("group"); // a later command that changed nothing
    EXPECT_EQ(undo->undoActionName(), "move");
    undo->disableUndoRegistration();
    undo->setActionName("ignored");
    undo->enableUndoRegistration();
    EXPECT_EQ(undo->undoActionName(), "move");
}

TEST_F(UndoManagerTest, DisabledRegistrationIsCountedAndIgnored) {
    undo->disableUndoRegistration();
    // Two disables need two enables, so the move to 2 below still goes unrecorded.
    undo->disableUndoRegistration();
    shape->moveTo(1);
    undo->enableUndoRegistration();
    shape->moveTo(2);
    EXPECT_FALSE(undo->canUndo());
    undo->enableUndoRegistration();
    EXPECT_TRUE(undo->isUndoRegistrationEnabled());
    EXPECT_THROW(undo->enableUndoRegistration(), ns::Exception);
    shape->moveTo(3);
    EXPECT_TRUE(undo->canUndo());
}

TEST_F(UndoManagerTest, LevelsKeepTheNewestSteps) {
    undo->setGroupsByEvent(false);
    for (int x = 1; x <= 5; ++x) {
        undo->beginUndoGrouping();
        shape->moveTo(x);
        undo->endUndoGrouping();
    }
    // Trims steps that already exist: of five, those from 4 to 5 and from 3 to 4 remain, so two
    // undos end at 3.
    undo->setLevelsOfUndo(2);
    undo->undo();
    undo->undo();
    EXPECT_EQ(shape->x_, 3);
    EXPECT_FALSE(undo->canUndo());
    // Registration comes first in moveTo, so the exception leaves the position unchanged.
    EXPECT_THROW(shape->moveTo(9), ns::Exception) << "no group open and none made by event";
}

TEST_F(UndoManagerTest, RemovingActionsByTargetOrAllAndWhenATargetDies) {
    auto other = ns::make<UndoShape>(undo);
    shape->moveTo(1);
    other->moveTo(1);
    loop->runOneTurn();
    other->moveTo(2);
    loop->runOneTurn();
    // The second step held nothing but this target's action and disappears with it.
    undo->removeAllActionsWithTarget(other);
    EXPECT_TRUE(undo->canUndo());
    undo->undo(); // the step of `other` alone is gone; the shared one keeps `shape`'s action
    EXPECT_EQ(shape->x_, 0);
    EXPECT_EQ(other->x_, 2);
    EXPECT_FALSE(undo->canUndo());

    undo->redo();
    auto doomed = ns::make<UndoShape>(undo);
    doomed->moveTo(4);
    loop->runOneTurn();
    doomed = nullptr; // an undo would call a dead object
    EXPECT_EQ(undo->undoActionName(), "");
    // With the dead target's action gone, this undo reaches the step that the redo above had put
    // back.
    undo->undo();
    EXPECT_EQ(shape->x_, 0);

    undo->removeAllActions();
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
}

TEST_F(UndoManagerTest, NotificationsFrameUndoAndRedo) {
    std::vector<std::string> seen;
    auto observer = ns::make<UndoShape>();
    ns::NotificationCenter::defaultCenter()->addObserver(observer, "", undo, [&](ns::Notification* n) {
        std::string name = n->name();
        // For example, a name of 35 characters leaves 35 - 13 - 12 = 10, "Checkpoint".
        seen.push_back(name.substr(13, name.size() - 13 - 12)); // between "NSUndoManager" and "Notification"
    });
    shape->moveTo(1);
    loop->runOneTurn();
    EXPECT_THAT(seen, ElementsAre("DidOpenUndoGroup", "Checkpoint", "WillCloseUndoGroup", "DidCloseUndoGroup"));
    seen.clear();
    undo->undo();
    EXPECT_THAT(seen, ElementsAre("Checkpoint", "WillUndoChange", "DidUndoChange"));
    seen.clear();
    // Asking canRedo() posts a checkpoint of its own, which is why the list for redo starts with
    // two.
    EXPECT_TRUE(undo->canRedo());
    undo->redo();
    EXPECT_THAT(seen, ElementsAre("Checkpoint", "Checkpoint", "WillRedoChange", "DidRedoChange"));
}

TEST_F(UndoManagerTest, AnObserverMayReleaseTheManagerWhileItUndoes) {
    auto observer = ns::make<UndoShape>();
    ns::NotificationCenter::defaultCenter()->addObserver(
        observer, ns::NSUndoManagerWillUndoChangeNotification, nullptr, [&](ns::Notification*) {
            shape = nullptr; // the document closes, taking its objects and undo manager along
            undo = nullptr;
        });
    shape->moveTo(1);
    // The observer drops the test's reference during this call, so the manager must stay alive
    // until its own method has returned.
    undo->undo();
    EXPECT_EQ(undo.get(), nullptr);
}

TEST_F(UndoManagerTest, AFailingUndoLeavesTheManagerUsable) {
    std::vector<std::string> journal;
    auto faulty = ns::make<Recorder>("faulty", journal);
    // Registered first and so undone last: the move is already reverted when the exception comes,
    // and stays available to redo.
    undo->registerUndoWithTarget(faulty, "fail", nullptr); // runs last
    shape->moveTo(1);
    loop->runOneTurn();
    EXPECT_THROW(undo->undo(), ns::Exception);
    EXPECT_FALSE(undo->isUndoing());
    EXPECT_EQ(undo->groupingLevel(), 0);
    EXPECT_EQ(shape->x_, 0);
    EXPECT_TRUE(undo->canRedo()) << "what ran can be redone";
    undo->redo();
    EXPECT_EQ(shape->x_, 1);
}

} // namespace
