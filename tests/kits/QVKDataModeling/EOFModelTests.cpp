// The EOModel reader on the hand-written fixtures (tests/fixtures/eomodel)
// and on models that are not what they should be.
#include "QVKDataModeling/KLTClassDescription.h"
#include "QVKDataModeling/KLTEOFModel.h"

#include "foundation/files/SystemFolders.h"
#include "foundation/plist/PropertyListSerialization.h"
#include "foundation/runtime/Exception.h"
#include "foundation/runtime/Log.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// Being no template, this overload is chosen for lists of the base class KLTProperty, such as
// classProperties(), which mix attributes and relationships. An empty list gives an empty string.
std::string names(const std::vector<ns::Ref<KLTProperty>>& properties) {
    std::string joined;
    // The separator is chosen before the name is appended, so the first name gets no comma:
    // Customer and Talent become "Customer,Talent". One comparison of the result thus checks both
    // which items are there and their order.
    for (const auto& p : properties) joined += (joined.empty() ? "" : ",") + p->name();
    return joined;
}

// Needed for lists of one property kind or of entities, because a vector of Ref to a derived class
// does not convert to a vector of Ref to the base.
template <class T>
std::string names(const std::vector<ns::Ref<T>>& items) {
    std::string joined;
    for (const auto& p : items) joined += (joined.empty() ? "" : ",") + p->name();
    return joined;
}

// GoogleTest builds a new fixture object for each test, so the model is read afresh each time and
// a test may change it without touching the next. The path is relative: the tests must run from
// the folder that holds fixtures.
class RentalsModel : public ::testing::Test {
protected:
    void SetUp() override {
        model = ns::make<KLTEOFModel>()->initWithContentsOfFile("fixtures/eomodel/Rentals.eomodeld");
        // A fatal failure in SetUp keeps the test body from running, which matters because the
        // bodies use model without checking it.
        ASSERT_TRUE(model);
    }
    KLTEntity* entity(const char* name) {
        KLTEntity* found = model->entityNamed(name);
        // Fatal assertions need a function that returns void, so a missing entity is recorded by
        // name and null still goes back to the caller.
        EXPECT_TRUE(found) << name;
        return found;
    }
    ns::Ref<KLTEOFModel> model;
};

TEST_F(RentalsModel, IndexAndEntitiesInModelOrder) {
    EXPECT_EQ(model->name(), "Rentals");
    EXPECT_EQ(model->path()->string(), "fixtures/eomodel/Rentals.eomodeld");
    EXPECT_EQ(model->modelVersion(), "2.1");
    EXPECT_EQ(model->adaptorName(), "JDBC");
    EXPECT_EQ(ns::format("%@", model->connectionDictionary()->objectForKey("username")), "rentals");
    // The prototype entity counts as an ordinary entity here, which is why a Rentals model has
    // eight entities and not seven.
    EXPECT_EQ(names(model->entities()), "EOJDBCPrototypes,Person,Customer,Talent,Movie,MovieRole,Studio,Rental");
    EXPECT_EQ(entity("MovieRole")->entityClassName(), "EOGenericRecord");
    EXPECT_EQ(entity("Movie")->externalName(), "MOVIE");
    EXPECT_EQ(names(entity("Movie")->primaryKeyAttributes()), "movieId");
    // A compound key lists its attributes in a fixed order, and the joined text pins that order
    // too.
    EXPECT_EQ(names(entity("MovieRole")->primaryKeyAttributes()), "movieId,talentId");
}

TEST_F(RentalsModel, AttributesTakeWhatTheirPrototypeSaysUnlessTheySayOtherwise) {
    // Each row gives the values expected after the prototype has been applied. movieId and
    // studioId share external type and value class but differ in allowsNull, so the pair shows one
    // attribute overriding a single setting and keeping the rest.
    struct Case {
        const char* entity;
        const char* attribute;
        const char* columnName;
        const char* externalType;
        const char* valueClassName;
        int width;
        bool allowsNull;
    } cases[] = {
        {"Movie", "movieId", "MOVIE_ID", "int", "NSNumber", 0, false},
        {"Movie", "studioId", "STUDIO_ID", "int", "NSNumber", 0, true},  // overrides allowsNull = N
        {"Movie", "title", "TITLE", "varchar", "NSString", 255, false},  // overrides width and allowsNull
        {"Person", "firstName", "FIRST_NAME", "varchar", "NSString", 30, true},
        {"Person", "lastName", "LAST_NAME", "varchar", "NSString", 50, false},
        {"Person", "type", "TYPE", "char", "NSString", 1, false},  // no prototype: the defaults
    };
    for (const auto& c : cases) {
        // The trace puts a name such as "Movie.title" on every failure in this pass, since the
        // assertions below are the same for all rows.
        SCOPED_TRACE(ns::format("%@.%@", c.entity, c.attribute));
        KLTAttribute* a = entity(c.entity)->attributeNamed(c.attribute);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->columnName(), c.columnName);
        EXPECT_EQ(a->externalType(), c.externalType);
        // The value class is optional. A missing one becomes the empty string, which equals no
        // expected name here, so it fails as a plain mismatch.
        EXPECT_EQ(a->valueClassName().value_or(""), c.valueClassName);
        EXPECT_EQ(a->width(), c.width);
        EXPECT_EQ(a->allowsNull(), c.allowsNull);
    }
    KLTAttribute* fee = entity("Movie")->attributeNamed("rentalFee");
    EXPECT_EQ(fee->precision(), 10);
    EXPECT_EQ(fee->scale(), 2);
    EXPECT_EQ(fee->prototype()->name(), "amount");
    // An attribute that names no prototype answers null, so code that follows prototype() has to
    // check it first.
    EXPECT_FALSE(entity("Person")->attributeNamed("type")->prototype());
}

TEST_F(RentalsModel, AFlattenedAttributeTakesTheValueClassOfTheAttributeItsPathEndsAt) {
    KLTAttribute* studioName = entity("Movie")->attributeNamed("studioName");
    ASSERT_TRUE(studioName && studioName->isFlattened());
    // The right side stays optional on purpose of the comparison: if both attributes lacked a
    // value class, an empty string would be compared with an empty optional, which are unequal, so
    // the check cannot pass on two missing values.
    EXPECT_EQ(studioName->valueClassName().value_or(""), entity("Studio")->attributeNamed("name")->valueClassName());
    EXPECT_EQ(studioName->valueClassName().value_or(""), "NSString");
    // A path that leads nowhere or back to itself says nothing.
    for (const char* definition : {"studio.nothing", "studio.movies.studioName"}) {
        // The second path goes from Movie through studio to Studio, through movies back to Movie,
        // and ends at studioName, the attribute being resolved. The lookup has to notice this and
        // answer no class instead of recursing without end. Setting the definition takes effect at
        // the next call.
        studioName->setDefinition(definition);
        EXPECT_FALSE(studioName->valueClassName()) << definition;
    }
}

TEST_F(RentalsModel, InheritanceAndAbstractParents) {
    KLTEntity* person = entity("Person");
    KLTEntity* customer = entity("Customer");
    EXPECT_TRUE(person->isAbstractEntity());
    EXPECT_FALSE(customer->isAbstractEntity());
    EXPECT_EQ(customer->parentEntity(), person);
    // subEntities is the reverse of parentEntity and lists the children in model order.
    EXPECT_EQ(names(person->subEntities()), "Customer,Talent");
    EXPECT_EQ(customer->restrictingQualifier(), "(type = 'C')");
    // What the subentity does not hold itself comes from its parent.
    KLTAttribute* fullName = customer->attributeNamed("fullName");
    ASSERT_TRUE(fullName);
    // The lookup hands out the parent's own attribute, not a copy made for Customer, so entity()
    // names the entity that holds it, and a change made through this pointer changes Person.
    EXPECT_EQ(fullName->entity(), person);
}

TEST_F(RentalsModel, DerivedAndFlattenedAttributes) {
    KLTEntity* person = entity("Person");
    // fullName is missing from attributes() and stands in derivedAttributes() instead, yet
    // attributeNamed finds it. Code that must see every column-like property has to walk both
    // lists.
    EXPECT_EQ(names(person->attributes()), "personId,lastName,firstName,type");
    EXPECT_EQ(names(person->derivedAttributes()), "fullName");
    EXPECT_TRUE(ns::isa<KLTDerivedAttribute>(person->attributeNamed("fullName")));
    EXPECT_EQ(person->attributeNamed("fullName")->definition(), "FIRST_NAME || ' ' || LAST_NAME");
    // Class properties leave derived attributes to derivedAttributes.
    EXPECT_EQ(names(person->classProperties()), "lastName,firstName");

    KLTAttribute* studioName = entity("Movie")->attributeNamed("studioName");
    // Having a definition does not make an attribute derived. fullName holds an SQL expression and
    // is a KLTDerivedAttribute, while studioName holds a key path through a relationship and is a
    // flattened attribute of another class.
    EXPECT_FALSE(ns::isa<KLTDerivedAttribute>(studioName));
    EXPECT_TRUE(studioName->isFlattened());
    EXPECT_EQ(studioName->definition(), "studio.name");
}

TEST_F(RentalsModel, RelationshipsToOneToManyAndFlattened) {
    KLTEntity* movie = entity("Movie");
    // Attributes come first and relationships after them. The keys movieId and studioId are
    // attributes of Movie but no class properties, so they do not appear.
    EXPECT_EQ(names(movie->classProperties()), "title,rentalFee,studioName,studio,roles,talents");

    KLTRelationship* studio = movie->relationshipNamed("studio");
    EXPECT_FALSE(studio->isToMany());
    EXPECT_TRUE(studio->isMandatory());
    EXPECT_EQ(studio->destinationEntity(), entity("Studio"));
    // Fatal, because the next line indexes the first join.
    ASSERT_EQ(studio->joins().size(), 1u);
    EXPECT_EQ(studio->joins()[0]->description(), "(studioId = studioId)");

    KLTRelationship* roles = movie->relationshipNamed("roles");
    EXPECT_TRUE(roles->isToMany());
    EXPECT_TRUE(roles->ownsDestination());
    EXPECT_TRUE(roles->propagatesPrimaryKey());
    EXPECT_EQ(roles->deleteRule(), "EODeleteRuleCascade");

    KLTRelationship* talents = movie->relationshipNamed("talents");
    EXPECT_TRUE(talents->isFlattened());
    EXPECT_TRUE(talents->isToMany());  // through the to-many "roles"
    EXPECT_EQ(talents->destinationEntity(), entity("Talent"));
    // The definition's path is resolved to the relationships it passes through: roles leads from
    // Movie to MovieRole, and talent from there to Talent, which is where the destination above
    // comes from.
    EXPECT_EQ(names(talents->componentRelationships()), "roles,talent");

    // The inverse is checked from both ends: movies answers the very object studio, and studio
    // answers movies. A flattened relationship has no inverse.
    EXPECT_EQ(entity("Studio")->relationshipNamed("movies")->inverseRelationship(), studio);
    EXPECT_EQ(studio->inverseRelationship()->name(), "movies");
    EXPECT_FALSE(talents->inverseRelationship());
}

TEST_F(RentalsModel, ClassDescriptionsFollowTheModel) {
    // Class descriptions are looked up by entity name alone, with no model passed in, so the model
    // has to be registered before the first lookup.
    KLTModel::addModel(model);
    KLTClassDescription* movie = KLTClassDescription::classDescriptionForEntityName("Movie");
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->entityName(), "Movie");
    // The keys follow the class properties, split by kind: attributes here, then to-one and
    // to-many relationships. The key attribute movieId is left out because it is no class
    // property.
    EXPECT_EQ(movie->attributeKeys()->componentsJoinedByString(","), "title,rentalFee,studioName");
    EXPECT_EQ(movie->toOneRelationshipKeys()->componentsJoinedByString(","), "studio");
    EXPECT_EQ(movie->toManyRelationshipKeys()->componentsJoinedByString(","), "roles,talents");
    EXPECT_EQ(movie->classDescriptionForDestinationKey("talents")->entityName(), "Talent");
    // title is an attribute and leads to no entity, so there is no destination description;
    // callers get null and no exception.
    EXPECT_FALSE(movie->classDescriptionForDestinationKey("title"));
    EXPECT_EQ(movie->inverseForRelationshipKey("studio")->string(), "movies");
    // Derived attributes are included here, although classProperties() leaves them out: Person's
    // class properties are lastName and firstName, and fullName follows them.
    EXPECT_EQ(KLTClassDescription::classDescriptionForEntityName("Person")->attributeKeys()->componentsJoinedByString(","),
              "lastName,firstName,fullName");
    EXPECT_FALSE(KLTClassDescription::classDescriptionForEntityName("Nothing"));
}

TEST(EOFModel, SingleFileFormAndItsIndexFile) {
    auto model = ns::make<KLTEOFModel>()->initWithContentsOfFile("fixtures/eomodel/Library.eomodel");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name(), "Library");
    // entityNames() returns the names as a vector, so this comparison also fixes their order.
    EXPECT_EQ(model->entityNames(), (std::vector<std::string>{"Author", "Book"}));
    KLTRelationship* author = model->entityNamed("Book")->relationshipNamed("author");
    EXPECT_TRUE(author->isMandatory());  // written YES
    EXPECT_EQ(author->destinationEntity(), model->entityNamed("Author"));
    EXPECT_TRUE(model->entityNamed("Author")->relationshipNamed("books")->isToMany());
    EXPECT_FALSE(model->entityNamed("Author")->attributeNamed("authorId")->allowsNull());

    // The index file of a folder model opens its folder.
    auto byIndex = ns::make<KLTEOFModel>()->initWithContentsOfFile("fixtures/eomodel/Rentals.eomodeld/index.eomodeld");
    ASSERT_TRUE(byIndex);
    // The name comes from the folder, not from the index file that was opened, which would have
    // given "index".
    EXPECT_EQ(byIndex->name(), "Rentals");
    EXPECT_EQ(byIndex->entities().size(), 8u);
}

TEST(EOFModel, SerializedRepresentationAsDictionaryOrText) {
    // In this property list text, parentheses hold a list and braces a dictionary. B's
    // relationship names A as its destination, and the name is resolved to the entity within the
    // same model.
    const char* text = "{entities = ({name = A; attributes = ({name = x; valueClassName = NSString;}); },"
                       " {name = B; className = BRecord; relationships = ({name = as; destination = A; isToMany = Y;}); });}";
    auto fromText = ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::String::with(text));
    EXPECT_EQ(fromText->entityNames(), (std::vector<std::string>{"A", "B"}));
    // A gives no className, so its class name falls back to the entity's own name.
    EXPECT_EQ(fromText->entityNamed("A")->entityClassName(), "A");
    EXPECT_EQ(fromText->entityNamed("B")->relationshipNamed("as")->destinationEntity(), fromText->entityNamed("A"));
    // A model read from memory has no path, so path() is null and must be checked before use.
    EXPECT_FALSE(fromText->path());

    // The span ends before the terminating zero byte, since strlen leaves it out, so the parser
    // sees exactly the characters of the text. The dictionary it yields is then passed to the same
    // initializer that took the string.
    auto plist = ns::PropertyListSerialization::propertyListWithData(
        std::span(reinterpret_cast<const std::uint8_t*>(text), std::strlen(text)));
    auto fromDictionary = ns::make<KLTEOFModel>()->initWithSerializedRepresentation(plist);
    EXPECT_EQ(fromDictionary->entityNames(), fromText->entityNames());
}

TEST(EOFModel, MalformedModelsRaiseNamingTheFault) {
    // reason is a fragment of the expected message, not the whole of it. The rows run from text
    // that does not parse, through values of the wrong type, to models that parse well but
    // contradict themselves, such as A and B being each other's parent.
    struct Case {
        const char* model;
        const char* reason;
    } cases[] = {
        {"{entities = (", "not a property list"},
        {"(a, b)", "the model is a list, not a dictionary"},
        {"{entities = {A = B;};}", "\"entities\" is a dictionary, not a list"},
        {"{entities = (X);}", "it is a string, not a dictionary"},
        {"{entities = ({className = A;});}", "an entity without a name"},
        {"{entities = ({name = A; attributes = ({name = x; width = wide;});});}",
         "entity A attribute x: \"width\" is \"wide\", not a whole number"},
        {"{entities = ({name = A; attributes = ({name = x; allowsNull = maybe;});});}",
         "\"allowsNull\" is \"maybe\", not Y or N"},
        {"{entities = ({name = A; attributes = ({name = x; columnName = (C);});});}", "\"columnName\" is a list, not text"},
        {"{entities = ({name = A; relationships = ({name = r;});});}",
         "entity A relationship r: neither a destination nor a definition"},
        {"{entities = ({name = A; relationships = ({name = r; destination = A; joins = ({sourceAttribute = x;});});});}",
         "a join lacks its source or destination attribute"},
        {"{entities = ({name = A; attributes = ({name = x;}, {name = x;});});}", "two properties named \"x\""},
        {"{entities = ({name = A;}, {name = A;});}", "a second entity named \"A\""},
        {"{entities = ({name = A; parent = B;}, {name = B; parent = A;});}", "inherits from itself"},
        {"{entities = ({name = A; classProperties = x;});}", "\"classProperties\" is a string, not a list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        try {
            ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::String::with(c.model));
            // Reached only when the initializer returns, so a model accepted by mistake fails the
            // test instead of passing unseen.
            ADD_FAILURE() << "read without complaint";
        } catch (const ns::Exception& e) {
            // The exception name is what callers can test for; the reason is text for people. An
            // exception of another type is not caught here and is reported by GoogleTest.
            EXPECT_EQ(e.name(), KLTEOFModelException);
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
        }
    }
}

class ModelFolder : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ns::temporaryDirectory() + "/Broken.eomodeld";
        // The folder has a fixed name and may still hold files from an earlier run. They are
        // removed first, or an old Movie.plist could change what the reader finds.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    // Opening the stream truncates the file, so a second write replaces the first. The temporary
    // stream is destroyed at the end of the statement, which flushes and closes the file before
    // the reader opens it.
    void write(const std::string& name, const std::string& text) { std::ofstream(folder + "/" + name) << text; }
    // Reads the folder as it stands at this moment and gives the reason for the refusal. A model
    // that is read, or a nil answer, gives a fixed text that holds none of the expected fragments.
    std::string reasonOfReading() {
        try {
            ns::make<KLTEOFModel>()->initWithContentsOfFile(folder);
        } catch (const ns::Exception& e) {
            return e.reason();
        }
        return "read without complaint";
    }
    std::string folder;
};

// The steps build on one another in a single folder: each replaces the index or an entity file
// left by the one before.
TEST_F(ModelFolder, EntityFilesMissingMisnamedOrOutsideTheFolder) {
    write("index.eomodeld", "{entities = ({name = Gone; className = Gone;});}");
    EXPECT_NE(reasonOfReading().find("Gone.plist: cannot be read"), std::string::npos) << reasonOfReading();

    // An entity's name in the index also names its file, as in Movie.plist. A name with a path in
    // it would lead outside the folder and is refused before any such file is looked for.
    write("index.eomodeld", "{entities = ({name = \"../Escape\";});}");
    EXPECT_NE(reasonOfReading().find("the entity name \"../Escape\" is not a file name"), std::string::npos);

    write("index.eomodeld", "{entities = ({name = Movie;});}");
    write("Movie.plist", "{name = Film;}");
    EXPECT_NE(reasonOfReading().find("Movie.plist: names the entity \"Film\" where the index names \"Movie\""),
              std::string::npos);

    // 12x begins with digits but is no whole number, so the value has to be read to its end. The
    // message names the file as well as the entity and attribute.
    write("Movie.plist", "{name = Movie; attributes = ({name = id; width = 12x;});}");
    EXPECT_NE(reasonOfReading().find("Movie.plist: entity Movie attribute id: \"width\""), std::string::npos);

    // A folder that exists without its index raises, while a path with nothing at it answers nil.
    std::filesystem::remove(folder + "/index.eomodeld");
    EXPECT_NE(reasonOfReading().find("index.eomodeld: cannot be read"), std::string::npos);
}

TEST(EOFModel, NoModelAtThePathAnswersNil) {
    // The capture has to exist before the reads whose messages it is asked about.
    ns::LogCapture log;
    EXPECT_FALSE(ns::make<KLTEOFModel>()->initWithContentsOfFile("fixtures/eomodel/Nothing.eomodeld"));
    EXPECT_FALSE(ns::make<KLTEOFModel>()->initWithContentsOfFile(""));
    EXPECT_TRUE(log.contains("no model at 'fixtures/eomodel/Nothing.eomodeld'"));
}

TEST(EOFModel, FlattenedDefinitionsThatLoopLeadNowhere) {
    // Following a leads to b, whose definition leads back to a. Unlike a loop in the inheritance,
    // this does not stop the model from being read; it shows when the path is resolved, as an
    // empty list and a null destination.
    auto model = ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::String::with(
        "{entities = ({name = A; relationships = ({name = a; definition = \"b.x\";}, {name = b; definition = a;},"
        " {name = c; definition = \"missing.x\";});});}"));
    KLTEntity* a = model->entityNamed("A");
    EXPECT_TRUE(a->relationshipNamed("a")->componentRelationships().empty());
    EXPECT_FALSE(a->relationshipNamed("a")->destinationEntity());
    EXPECT_FALSE(a->relationshipNamed("c")->destinationEntity());
    // With no relationship to walk there is no to-many step on the path, so the answer is false.
    EXPECT_FALSE(a->relationshipNamed("c")->isToMany());
}

TEST(EOFModel, PrototypesFromARegisteredModel) {
    auto prototypes = ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::String::with(
        "{entities = ({name = EOPrototypes; attributes = ({name = money; externalType = numeric; scale = 2;"
        " valueClassName = NSDecimalNumber;});});}"));
    // The serialized text gives the model no name, and the registry files models by name, so the
    // name is set before the model is registered.
    prototypes->setName("Prototypes");
    KLTModel::addModel(prototypes);
    auto model = ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::String::with(
        "{entities = ({name = Invoice; attributes = ({name = total; prototypeName = money;},"
        " {name = other; prototypeName = unknown;});});}"));
    KLTAttribute* total = model->entityNamed("Invoice")->attributeNamed("total");
    // total itself holds just its name and the prototype's. The type, scale and value class all
    // come from money in the other, registered model.
    EXPECT_EQ(total->externalType(), "numeric");
    EXPECT_EQ(total->scale(), 2);
    EXPECT_EQ(total->valueClassName().value_or(""), "NSDecimalNumber");
    KLTAttribute* other = model->entityNamed("Invoice")->attributeNamed("other");
    // An unknown prototype name does not raise; the attribute simply has no prototype, and its
    // value class stays unset.
    EXPECT_FALSE(other->prototype());
    EXPECT_FALSE(other->valueClassName());
}

// 2,000 entities, each the parent of the next (66 KB): inheritance is checked
// and looked up without walking every chain from every entity. A reader that
// does takes minutes (the limit is in tests/CMakeLists.txt).
TEST(LinearReading, EntityInheritanceChain) {
    constexpr int count = 2000;
    // Builds the model text. Without loops E0 has no parent and E1 to E1999 each name the one
    // before; with loops E0 names E1999, which closes the chain into a ring.
    auto chain = [&](bool loops) {
        std::string text = "{entities = (";
        for (int i = 0; i < count; ++i) {
            std::string parent = i       ? "E" + std::to_string(i - 1)
                                 : loops ? "E" + std::to_string(count - 1)
                                         : "";
            // Each attribute is named after its entity, so a lookup shows how far it climbed. A
            // comma follows every entity, the last one too, so the reader must accept a list that
            // ends in a comma.
            text += "{name = E" + std::to_string(i) + ";" +
                    (parent.empty() ? "" : " parent = " + parent + ";") + " attributes = ({name = a" +
                    std::to_string(i) + "; columnName = A;});},";
        }
        return text + ");}";
    };
    auto model = ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::String::with(chain(false)));
    ASSERT_EQ(model->entities().size(), std::size_t(count));
    KLTEntity* last = model->entityNamed("E1999");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->parentEntity(), model->entityNamed("E1998"));
    // a1900 is held by E1900, so the lookup from E1999 climbs 99 parents.
    EXPECT_TRUE(last->attributeNamed("a1900"));
    // Only direct children count: E0 has E1, though all the other entities descend from it.
    EXPECT_EQ(model->entityNamed("E0")->subEntities().size(), 1u);
    try {
        ns::make<KLTEOFModel>()->initWithSerializedRepresentation(ns::String::with(chain(true)));
        ADD_FAILURE() << "a loop of 2,000 entities was read";
    } catch (const ns::Exception& e) {
        // Every entity lies on the ring, and the message names E0, the first in the text.
        EXPECT_NE(e.reason().find("the entity \"E0\" inherits from itself"), std::string::npos) << e.reason();
    }
}

} // namespace
