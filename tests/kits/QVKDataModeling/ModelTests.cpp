// Models built in code: the registry of named models, class-side lookups,
// subclasses that stand for one model, and what other code reaches by selector.
#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTModel.h"

#include "foundation/runtime/ClassBuilder.h"
#include "foundation/files/Bundle.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

// Adds nothing to KLTModel: what matters is its class name, from which the name of its model is
// derived.
class KLTTestShopModel : public KLTModel {
    NS_OBJECT(KLTTestShopModel, KLTModel)

protected:
    KLTTestShopModel() = default;
};
// The tests that use this class register it themselves with ns::registerClass before they ask for
// its class object.
NS_DEFINE_CLASS_UNLISTED(KLTTestShopModel)

class KLTTestRentalsModel : public KLTModel {
    NS_OBJECT(KLTTestRentalsModel, KLTModel)

protected:
    KLTTestRentalsModel() = default;
};
NS_DEFINE_CLASS_UNLISTED(KLTTestRentalsModel)

namespace {

// Builds a model with the entities Order and Line and leaves it unregistered. Each call makes new
// objects, so two calls with one name give two distinct models that compete for it.
ns::Ref<KLTModel> shopModel(const char* name = "Shop") {
    auto model = ns::make<KLTModel>();
    model->setName(name);
    auto order = ns::make<KLTEntity>();
    order->setName("Order");
    // The class name differs from the entity name, so a check on className cannot pass by reading
    // the name instead.
    order->setEntityClassName("ShopOrder");
    auto total = ns::make<KLTAttribute>();
    total->setName("total");
    total->setValueClassName("NSDecimalNumber");
    order->addAttribute(total);
    auto lines = ns::make<KLTRelationship>();
    lines->setName("lines");
    // The destination is given by name before Line exists. It is resolved when asked for, once
    // both entities are in the model.
    lines->setDestinationEntityName("Line");
    lines->setToMany(true);
    order->addRelationship(lines);
    auto line = ns::make<KLTEntity>();
    line->setName("Line");
    model->addEntity(order);
    model->addEntity(line);
    return model;
}

TEST(Model, RegistryByNameAndClassSideEntityLookup) {
    // The test needs a registry without other models at its start: this line expects no Shop, and
    // the count of one further down leaves no room for any other.
    EXPECT_FALSE(KLTModel::modelNamed("Shop"));
    auto shop = shopModel();
    KLTModel::addModel(shop);
    EXPECT_EQ(KLTModel::modelNamed("Shop"), shop.get());
    EXPECT_EQ(KLTModel::classEntityNamed("Line"), shop->entityNamed("Line"));

    // A model registered under a name in use replaces the older one.
    auto newer = shopModel();
    KLTModel::addModel(newer);
    EXPECT_EQ(KLTModel::modelNamed("Shop"), newer.get());
    EXPECT_EQ(KLTModel::models().size(), 1u);
    // Removing the newer model does not bring back the one it replaced, so Line is no longer found
    // from the class side.
    KLTModel::removeModel(newer.get());
    EXPECT_FALSE(KLTModel::classEntityNamed("Line"));
}

TEST(Model, EntityNamesAreUniqueWithinAModel) {
    auto shop = shopModel();
    auto twin = ns::make<KLTEntity>();
    twin->setName("Line");
    EXPECT_THROW(shop->addEntity(twin), ns::Exception);
    // The refused entity has left no trace: the list is as it was before the exception.
    EXPECT_EQ(shop->entityNames(), (std::vector<std::string>{"Order", "Line"}));
    EXPECT_FALSE(shop->path());

    // Lookups by name follow an entity renamed in the model, by selector too.
    KLTEntity* line = shop->entityNamed("Line");
    line->performSelector("setName:", ns::String::with("OrderLine").get());
    EXPECT_FALSE(shop->entityNamed("Line"));
    EXPECT_EQ(shop->entityNamed("OrderLine"), line);
    // The rename above has freed the name "Line", so the twin that was refused before is now
    // accepted. The index by name must drop the old name as well as learn the new one.
    twin->setName("Line");
    shop->addEntity(twin);
    EXPECT_EQ(shop->entityNamed("Line"), twin.get());
}

TEST(Model, SubclassesStandForTheModelOfTheirName) {
    ns::registerClass<KLTTestShopModel>();
    // The cast gives access to the class-side methods on the class object of the subclass, so
    // modelName() and model() answer for KLTTestShopModel and not for KLTModel.
    auto* meta = ns::metaclassCast<KLTModel>(KLTTestShopModel::classObject());
    // The model's name is the class name without its ending "Model": KLTTestShopModel gives
    // KLTTestShop.
    EXPECT_EQ(meta->modelName(), "KLTTestShop");
    auto shop = shopModel("KLTTestShop");
    KLTModel::addModel(shop);
    EXPECT_EQ(meta->model(), shop.get());
    EXPECT_EQ(ns::Ref<ns::Object>(KLTTestShopModel::classObject()->performSelector("model")).get(), shop.get());
}

// A class registered by a test belongs to the test program's bundle, its folder.
TEST(Model, SubclassesReadTheirModelFromTheirBundleOnce) {
    ns::registerClass<KLTTestShopModel>();
    ns::registerClass<KLTTestRentalsModel>();
    std::filesystem::path resources = std::filesystem::path(ns::Bundle::mainBundle()->bundlePath()) / "Resources";
    // True only if the folder was created by this call, so the cleanup below removes Resources
    // only when the test made it.
    bool madeResources = std::filesystem::create_directories(resources);
    std::filesystem::path link = resources / "KLTTestRentals.eomodeld";
    // A link left by an interrupted run would make the creation below fail. Removing a symbolic
    // link leaves its target alone.
    std::filesystem::remove(link);
    // The target is made absolute because a relative one would be resolved from the folder of the
    // link, not from the working directory.
    std::filesystem::create_directory_symlink(std::filesystem::absolute("fixtures/eomodel/Rentals.eomodeld"), link);
    KLTModel* rentals = ns::metaclassCast<KLTModel>(KLTTestRentalsModel::classObject())->model();
    // The link goes before the second call to model() below, so that call cannot read the file
    // again and must be answered from what the first one registered.
    std::filesystem::remove(link);
    if (madeResources) std::filesystem::remove(resources);
    ASSERT_TRUE(rentals);
    // The name follows the link, not the Rentals folder it points to, and so matches the name
    // derived from the class.
    EXPECT_EQ(rentals->name(), "KLTTestRentals");
    EXPECT_EQ(rentals->entities().size(), 8u);
    EXPECT_EQ(KLTModel::modelNamed("KLTTestRentals"), rentals);
    EXPECT_EQ(ns::metaclassCast<KLTModel>(KLTTestRentalsModel::classObject())->model(), rentals);

    ns::LogCapture log;
    // This needs a registry without KLTTestShop and no such file in the bundle. The class then
    // answers null and logs the name it looked for.
    EXPECT_FALSE(ns::metaclassCast<KLTModel>(KLTTestShopModel::classObject())->model());
    EXPECT_TRUE(log.contains("+[KLTTestShopModel model]: no model named KLTTestShop"));
}

TEST(Model, SelectorsAndKeysOtherCodeUses) {
    auto shop = shopModel();
    KLTModel::addModel(shop);
    KLTEntity* order = shop->entityNamed("Order");
    // A result that is no array becomes the text "(not a list)", so the comparison fails with a
    // readable value instead of using a null pointer.
    auto joined = [](const ns::Ref<ns::Object>& list) {
        auto* array = ns::dynamicCast<ns::Array>(list.get());
        return array ? array->componentsJoinedByString(",") : std::string("(not a list)");
    };
    EXPECT_EQ(joined(shop->valueForKey("entityNames")), "Order,Line");
    EXPECT_EQ(shop->performSelector("entityNamed:", ns::String::with("Line").get()).get(), shop->entityNamed("Line"));
    // Sent to the class, the selector searches the registered models, which is why shop was added
    // above; sent to a model, as in the line before, it searches that model.
    EXPECT_EQ(KLTModel::classObject()->performSelector("entityNamed:", ns::String::with("Order").get()).get(), order);
    EXPECT_EQ(KLTModel::classObject()->performSelector("modelNamed:", ns::String::with("Shop").get()).get(), shop.get());
    EXPECT_EQ(ns::format("%@", order->valueForKey("className")), "ShopOrder");
    // The key path asks each class property for its name and collects the answers in a list.
    EXPECT_EQ(joined(order->valueForKeyPath("classProperties.name")), "total,lines");
    EXPECT_EQ(order->performSelector("relationshipNamed:", ns::String::with("lines").get())->valueForKey("destination").get(),
              shop->entityNamed("Line"));
    KLTRelationship* lines = order->relationshipNamed("lines");
    EXPECT_TRUE(lines->respondsToSelector("isToMany"));
    EXPECT_TRUE(lines->respondsToSelector("destinationEntity"));
    EXPECT_FALSE(lines->respondsToSelector("valueClassName"));
    KLTAttribute* total = order->attributeNamed("total");
    EXPECT_EQ(ns::format("%@", total->valueForKey("valueClassName")), "NSDecimalNumber");
    // "total" sorts after "lines", and the comparison result arrives boxed as a number: 1 for
    // descending.
    EXPECT_EQ(ns::fromObject<int>(total->performSelector("comparePropertyName:", lines).get()), 1);
    auto* description = ns::dynamicCast<KLTClassDescription>(
        KLTClassDescription::classObject()->performSelector("classDescriptionForEntityName:", ns::String::with("Order").get()).get());
    ASSERT_TRUE(description);
    EXPECT_EQ(joined(description->performSelector("toManyRelationshipKeys")), "lines");
}

TEST(Model, AggregatesAndPropertyOrder) {
    auto shop = shopModel();
    KLTEntity* order = shop->entityNamed("Order");
    std::string aggregates;
    for (const auto& a : order->aggregateAttributes())
        aggregates += a->name() + "=" + a->valueClassName().value_or("-") + " ";
    // The five standard aggregates exist without being added and come sorted by name. Sum and
    // average are decimal and the count is a number, while @max and @min have no value class,
    // shown as "-".
    EXPECT_EQ(aggregates, "@avg=NSDecimalNumber @count=NSNumber @max=- @min=- @sum=NSDecimalNumber ");
    EXPECT_EQ(order->aggregateAttributes()[0]->entity(), order);

    // A model's own aggregates replace the standard ones.
    auto median = ns::make<KLTAggregateAttribute>();
    median->setName("@median");
    order->addAttribute(median);
    // One aggregate of its own takes the list from five to one. It is kept apart from
    // attributes(), which still holds just total.
    ASSERT_EQ(order->aggregateAttributes().size(), 1u);
    EXPECT_EQ(order->attributeNamed("@median"), median.get());
    EXPECT_TRUE(order->attributes().size() == 1);

    // Case is ignored at first: "amount" precedes "Brand", though 'B' has the lower character
    // code. Names equal but for case are then ordered by code, so "name" follows "Name" and the
    // order stays definite.
    struct Case {
        const char* a;
        const char* b;
        ns::ComparisonResult order;
    } cases[] = {{"amount", "Brand", ns::ComparisonResult::Ascending},
                 {"name", "Name", ns::ComparisonResult::Descending},
                 {"@sum", "amount", ns::ComparisonResult::Ascending},
                 {"same", "same", ns::ComparisonResult::Same}};
    for (const auto& c : cases) {
        auto a = ns::make<KLTAttribute>();
        a->setName(c.a);
        auto b = ns::make<KLTAttribute>();
        b->setName(c.b);
        EXPECT_EQ(a->comparePropertyName(b.get()), c.order) << c.a << " " << c.b;
    }
}

} // namespace
