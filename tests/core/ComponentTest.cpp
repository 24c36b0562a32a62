// Ownership, notifications and states of the component model.

#include "platform/core/Component.h"

#include "tests/core/TestComponents.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

// Checks who owns, frees and hears about whom in the component model, and how classes are looked
// up by name. TProbe objects write to this one shared log, and the tests compare its exact order.
// Since the log outlives each test, the fixture empties it first, and tests clear it again after
// building their objects so that only the step under test is left.
QStringList& Events() {
    static QStringList log;
    return log;
}

// Logs its destruction and every notification it receives.
class TProbe : public TComponent {
    QV_COMPONENT(TProbe, TComponent)
  public:
    // The base gets no owner at first. The probe is named before it is inserted, so siblings
    // already see its name in the insert notification.
    TProbe(TComponent* AOwner, const QString& name) : TComponent(nullptr) {
        SetName(name);
        if (AOwner != nullptr) AOwner->InsertComponent(this);
    }
    // This runs before the base destructor, which is why "free A" comes ahead of "B remove A" in
    // the expected logs.
    ~TProbe() override { Events().append("free " + Name()); }
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        // A probe that is itself being destroyed logs nothing, so the lists hold only what live
        // probes were told.
        if (!ComponentState().Contains(csDestroying)) {
            Events().append(
                QStringLiteral("%1 %2 %3")
                    .arg(Name(), Operation == opInsert ? "insert" : "remove", AComponent->Name()));
        }
    }
};

// Adds one property to those of TOuter, with a setter that does nothing, to show how tables of
// base and derived class are joined.
class TMore : public test::TOuter {
    QV_COMPONENT(TMore, test::TOuter)
  public:
    using TOuter::TOuter;
    int32_t Extra() const { return 0; }
    static TPropList DeclareProperties() {
        return {TProps<TMore>::Int("Extra", &TMore::Extra, [](TMore&, int32_t) {})};
    }
};

class ComponentTest : public ::testing::Test {
  protected:
    void SetUp() override { Events().clear(); }
};

TEST_F(ComponentTest, OwnerFreesOwnedComponentsLastInsertedFirst) {
    auto* owner = new TComponent(nullptr);
    new TProbe(owner, "A");
    new TProbe(owner, "B");
    new TProbe(owner, "C");
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(1)->Name(), "B");
    EXPECT_EQ(owner->Components(2)->ComponentIndex(), 2);
    Events().clear();
    delete owner;
    EXPECT_EQ(Events(), QStringList({"free C", "free B", "free A"}));
}

TEST_F(ComponentTest, SiblingsAreNotifiedOfInsertionAndRemoval) {
    TComponent owner(nullptr);
    new TProbe(&owner, "A");
    new TProbe(&owner, "B");
    // A hears of B, but B is told neither of its own insertion nor of A, which was there before
    // it.
    EXPECT_EQ(Events(), QStringList({"A insert B"}));
    Events().clear();
    delete owner.FindComponent("a");  // names compare case-insensitively
    EXPECT_EQ(Events(), QStringList({"free A", "B remove A"}));
    EXPECT_EQ(owner.ComponentCount(), 1);
}

TEST_F(ComponentTest, FreeNotificationReachesComponentsOfOtherOwners) {
    TComponent ownerA(nullptr);
    TComponent ownerB(nullptr);
    auto* watcher = new TProbe(&ownerA, "Watcher");
    auto* watched = new TProbe(&ownerB, "Watched");
    // The two probes have different owners, so the notice between siblings would not link them.
    // This call asks for it explicitly.
    watcher->FreeNotification(watched);
    Events().clear();
    delete watched;
    EXPECT_EQ(Events(), QStringList({"free Watched", "Watcher remove Watched"}));
    Events().clear();
    delete watcher;  // the link is gone: nothing dangles
    EXPECT_EQ(Events(), QStringList({"free Watcher"}));
}

TEST_F(ComponentTest, InsertAndRemoveComponentMoveOwnership) {
    TComponent first(nullptr);
    TComponent second(nullptr);
    auto* c = new TProbe(&first, "C");
    // Inserting a component that already has an owner takes it from that owner first, so it is
    // never owned twice.
    second.InsertComponent(c);
    EXPECT_EQ(c->Owner(), &second);
    EXPECT_EQ(first.ComponentCount(), 0);
    second.RemoveComponent(c);
    EXPECT_EQ(c->Owner(), nullptr);
    // After RemoveComponent no owner is left to free the probe, so the test does it.
    delete c;
}

TEST_F(ComponentTest, NamesMustBeIdentifiersAndUniqueWithinTheOwner) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    a->SetName("Button1");
    auto* b = new TComponent(&owner);
    EXPECT_THROW(b->SetName("BUTTON1"), EComponentError);
    for (const char* bad : {"1abc", "a b", "a.b", "名前"}) {
        EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
    }
    b->SetName("Button2");
    // An empty name is allowed and clears the old one.
    b->SetName("");
    EXPECT_TRUE(b->Name().isEmpty());
    EXPECT_THROW(owner.Components(5), EListError);
}

TEST_F(ComponentTest, StatesAndDesigningReachOwnedComponents) {
    TComponent owner(nullptr);
    auto* child = new TComponent(&owner);
    owner.SetDesigning(true);
    EXPECT_TRUE(child->ComponentState().Contains(csDesigning));
    owner.SetDesigning(false);
    EXPECT_TRUE(child->ComponentState().Empty());
}

TEST_F(ComponentTest, RegistryCreatesByNameAndKnowsTheImmediateBase) {
    test::RegisterTestClasses();
    // The same C++ class is registered under a second name with TOuter as its parent, so the
    // parent reported below comes from the registration and not from the C++ base.
    RegisterClass<test::TOuter>("TDerivedOuter", "TOuter");
    TComponent owner(nullptr);
    TComponent* c = CreateComponent("touter", &owner);
    EXPECT_EQ(c->ClassName(), "TOuter");
    EXPECT_EQ(c->Owner(), &owner);
    EXPECT_EQ(ClassParentName("TOuter"), "TComponent");
    EXPECT_EQ(ClassParentName("TDerivedOuter"), "TOuter");
    // The check follows two links, from TDerivedOuter to TOuter and on to TComponent.
    EXPECT_TRUE(InheritsFrom("TDerivedOuter", "TComponent"));
    EXPECT_FALSE(InheritsFrom("TOuter", "TInner"));
    EXPECT_THROW(CreateComponent("TMissing", &owner), EComponentError);
}

TEST_F(ComponentTest, PropertyTableListsInheritedEntriesFirst) {
    TMore more(nullptr);
    const TPropList& props = more.PropertyTable();
    // Ten entries come from TOuter and one from TMore.
    ASSERT_EQ(props.size(), 11u);
    EXPECT_EQ(props.front().Name, "Count");
    EXPECT_EQ(props.back().Name, "Extra");
    EXPECT_EQ(more.ClassName(), "TMore");
}

}  // namespace
}  // namespace qv
