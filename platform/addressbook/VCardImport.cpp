/*
 * Builds one group or one person from a read card and adds it to the address book. importCard
 * picks the branch by the card's kind, settles the unique identifier, copies the single-valued
 * properties, and then builds the labelled multi-values through a table that pairs each vCard name
 * with a function making its value. Those functions answer nil for empty input, so empty
 * properties leave no trace in the record. Problems go to the book and do not stop the import.
 * Categories come last, because they attach the finished person to groups, which are made when
 * needed.
 */
#include "addressbook/VCardImport.h"

#include "addressbook/AddressBook.h"
#include "addressbook/AddressBookConstants.h"
#include "addressbook/MultiValue.h"
#include "addressbook/PropertyKey.h"

#include "foundation/runtime/Format.h"
#include "foundation/values/Number.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <strings.h>
#include <tuple>
#include <unordered_map>

namespace ns::vcard {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// "urn:uuid:1234" and "1234" name the same card.
std::string withoutURNPrefix(std::string text) {
    constexpr std::string_view prefix = "urn:uuid:";
    // Strictly longer than the prefix, so that stripping never leaves an empty identifier.
    if (text.size() > prefix.size() && equalsIgnoringCase(std::string_view(text).substr(0, prefix.size()), prefix))
        text.erase(0, prefix.size());
    return text;
}

// Address-book programs write their labels into X-ABLabel as "_$!<Mobile>!$_";
// those standard ones map onto our labels, any other label stays as written.
std::string labelFromABLabel(std::string label) {
    // Four characters go from each end: "_$!<Mobile>!$_" has 14, so 14 - 8 = 6 remain, "Mobile".
    // The two markers cannot overlap, so a label that passes both tests has at least 8 characters
    // and the subtraction cannot wrap.
    if (label.starts_with("_$!<") && label.ends_with(">!$_")) label = label.substr(4, label.size() - 8);
    static const std::map<std::string, const char*> standard = {
        {"home", ABHomeLabel},       {"work", ABWorkLabel},          {"other", ABOtherLabel},
        {"main", ABPhoneMainLabel},  {"mobile", ABPhoneMobileLabel}, {"cell", ABPhoneMobileLabel},
        {"iphone", ABPhoneMobileLabel}, {"pager", ABPhonePagerLabel}, {"homefax", ABPhoneHomeFAXLabel},
        {"workfax", ABPhoneWorkFAXLabel}, {"homepage", ABHomePageLabel}};
    // Case is ignored for the lookup alone; a label that is not found is returned with its own
    // spelling.
    auto found = standard.find(lower(label));
    return found != standard.end() ? found->second : label;
}

// The X-ABLabel of each property group of a card ("item1" -> "Assistant"),
// gathered once: a card of many grouped properties must not scan for each.
class GroupLabels {
public:
    // Keys are lowered because "item1" and "ITEM1" are the same group. emplace keeps the first
    // label when a group has several, which agrees with VCard::labelOf.
    explicit GroupLabels(const VCard& card) {
        for (const auto& property : card.properties)
            if (property.name == "X-ABLABEL" && !property.group.empty())
                labels_.emplace(lower(property.group), property.text());
    }
    const std::string* labelOf(const VCardProperty& property) const {
        if (property.group.empty() || labels_.empty()) return nullptr;
        auto found = labels_.find(lower(property.group));
        return found != labels_.end() ? &found->second : nullptr;
    }

private:
    std::unordered_map<std::string, std::string> labels_;
};

// An explicit group label wins over the types. For telephones the order of tests decides:
// "TEL;TYPE=home,cell" is a mobile number, since "cell" is asked before "home". A fax that is not
// marked as home counts as a work fax.
std::string labelFor(const GroupLabels& labels, const VCardProperty& property) {
    if (const std::string* label = labels.labelOf(property)) return labelFromABLabel(*label);
    auto has = [&](const char* type) { return property.hasType(type); };
    if (property.name == "TEL") {
        if (has("cell")) return ABPhoneMobileLabel;
        if (has("pager")) return ABPhonePagerLabel;
        if (has("fax")) return has("home") ? ABPhoneHomeFAXLabel : ABPhoneWorkFAXLabel;
        if (has("main")) return ABPhoneMainLabel;
    }
    if (has("home")) return ABHomeLabel;
    if (has("work")) return ABWorkLabel;
    return ABOtherLabel;
}

bool isPreferred(const VCardProperty& property) {
    // The presence of a PREF parameter is enough; its number is not looked at.
    return property.hasType("pref") || property.parameter("PREF").has_value();
}

// The multi-value of every property of that name, or nil when there is none.
Ref<MultiValue> multiValue(const VCard& card, const GroupLabels& labels, std::string_view name,
                           Ref<Object> (*valueOf)(const VCardProperty&)) {
    // Created with the first usable value, so a card whose properties are all empty gives nil and
    // not an empty multi-value.
    Ref<MultiValue> values;
    bool primarySet = false;
    for (const VCardProperty* property : card.all(name)) {
        Ref<Object> value = valueOf(*property);
        if (!value) continue;
        if (!values) values = make<MultiValue>();
        std::string identifier = values->addValue(value, labelFor(labels, *property));
        // The first preferred value in card order becomes the primary one, and later ones do not
        // replace it. Skipped empty values never get here, so they cannot claim the place.
        if (!primarySet && isPreferred(*property)) {
            values->setPrimaryIdentifier(identifier);
            primarySet = true;
        }
    }
    return values;
}

Ref<Object> textValue(const VCardProperty& property) {
    std::string text = property.text();
    return text.empty() ? nullptr : Ref<Object>(String::with(text));
}

// vCard 4 writes numbers as URIs ("tel:+1-555-0100").
Ref<Object> phoneValue(const VCardProperty& property) {
    std::string text = property.text();
    if (text.size() > 4 && equalsIgnoringCase(std::string_view(text).substr(0, 4), "tel:")) text.erase(0, 4);
    return text.empty() ? nullptr : Ref<Object>(String::with(text));
}

Ref<Object> addressValue(const VCardProperty& property) {
    // PO box; extended address; street; city; region; postal code; country.
    auto parts = property.components();
    // Grows a short value to seven parts so that the fixed indexes below exist; a longer one keeps
    // its extra parts, which are not read.
    parts.resize(std::max<std::size_t>(parts.size(), 7));
    std::string street;
    // PO box, then street, then extended address, each on its own line: ";Apt 4;1 Main St;Town"
    // gives "1 Main St" followed by "Apt 4", with no blank line for the missing PO box.
    for (std::size_t i : {std::size_t(0), std::size_t(2), std::size_t(1)})
        if (!parts[i].empty()) street += (street.empty() ? "" : "\n") + parts[i];
    auto address = make<MutableDictionary>();
    // The table points at the strings themselves, so parts must not be resized from here on.
    const std::pair<const char*, std::string*> fields[] = {{ABAddressStreetKey, &street},
                                                           {ABAddressCityKey, &parts[3]},
                                                           {ABAddressStateKey, &parts[4]},
                                                           {ABAddressZIPKey, &parts[5]},
                                                           {ABAddressCountryKey, &parts[6]}};
    for (const auto& [key, value] : fields)
        if (!value->empty()) address->setObjectForKey(String::with(*value).get(), PropertyKey(key));
    return address->count() ? Ref<Object>(address) : nullptr;
}

void setText(Record& record, const char* property, const std::string& text) {
    // Empty text is not stored, so a property the card leaves blank stays unset instead of holding
    // an empty string.
    if (!text.empty()) record.setValueForProperty(String::with(text).get(), property);
}

std::string component(const std::vector<std::string>& parts, std::size_t index) {
    return index < parts.size() ? parts[index] : std::string();
}

// "https://...", "cid:...": the photo is elsewhere, and a link is not damage.
bool isLink(std::string_view value) {
    std::size_t colon = value.find(':');
    // A link needs a scheme before its colon: a letter, then letters, digits, "+", "-" or ".".
    // Base64 text contains no colon and so never passes. Requiring colon > 0 also makes value[0]
    // exist.
    return colon != std::string_view::npos && colon > 0 &&
           std::isalpha(static_cast<unsigned char>(value[0])) &&
           std::all_of(value.begin(), value.begin() + colon,
                       [](unsigned char c) { return std::isalnum(c) || c == '+' || c == '-' || c == '.'; });
}

// The first photo with bytes. One that is neither bytes nor a link (base64
// text without its ENCODING, say) is reported, not dropped without a word;
// values that would not decode were reported by the reader.
void setPhoto(const VCard& card, const std::string& source, Person& person, AddressBook& book) {
    for (const VCardProperty* photo : card.all("PHOTO")) {
        // Later photos are not looked at once one has been used, so they cause no problem reports
        // either.
        if (photo->binary && !photo->binary->empty()) {
            person.setImageData(Data::with(std::span<const std::uint8_t>(*photo->binary)));
            return;
        }
        // Two cases are reported: decoded data of zero length, and text that is not a link. An
        // empty text value is passed over in silence. The loop then goes on, as a later photo may
        // still be usable.
        if (photo->binary ? photo->binary->empty() : !photo->value.empty() && !isLink(photo->value))
            book.addProblem(
                format("%@:%@: the photo cannot be read: %@", source, photo->line,
                       photo->binary ? "it holds no bytes" : "it is neither encoded bytes nor a link"));
    }
}

std::string kindOf(const VCard& card) {
    // The standard name is asked first; the X- form counts only when KIND is absent. The result is
    // in lower case, so callers compare it with lower-case words.
    for (const char* name : {"KIND", "X-ADDRESSBOOKSERVER-KIND"})
        if (const VCardProperty* kind = card.first(name)) return lower(kind->text());
    return {};
}

std::string uniqueIdFor(const VCard& card, const std::string& source, AddressBook& book) {
    std::string identifier;
    if (const VCardProperty* uid = card.first("UID")) identifier = withoutURNPrefix(uid->text());
    // The test is against what the book already holds, so the first card with a UID keeps it and
    // later ones fall through to a made identifier.
    if (!identifier.empty() && !book.recordForUniqueId(identifier)) return identifier;
    if (!identifier.empty())
        book.addProblem(format("%@:%@: a second card with the UID %@ gets a new one", source, card.line, identifier));
    // Cards without a UID of their own get one that stays the same for the same file.
    for (std::size_t n = 0;; ++n) {
        std::string made = format("%@:%@%@", source, card.line, n ? format("-%@", n) : std::string());
        if (!book.recordForUniqueId(made)) return made;
    }
}

} // namespace

void importCard(const VCard& card, const std::string& source, AddressBook& book) {
    std::string kind = kindOf(card);
    if (kind == "group") {
        auto group = make<Group>();
        group->setUniqueId(uniqueIdFor(card, source, book));
        const VCardProperty* name = card.first("FN");
        if (!name) name = card.first("N");
        // Taking the first component lets a structured N such as "Friends;;;;" give the plain name
        // "Friends". A card with neither property gets an empty name.
        group->setName(name ? component(name->components(), 0) : std::string());
        std::vector<std::string> members;
        // Member references lose the same prefix as UIDs do in uniqueIdFor, so "urn:uuid:1234"
        // here and a card's UID "1234" compare equal.
        for (const char* property : {"MEMBER", "X-ADDRESSBOOKSERVER-MEMBER"})
            for (const VCardProperty* member : card.all(property)) members.push_back(withoutURNPrefix(member->text()));
        book.addGroup(group, std::move(members));
        return;
    }

    auto person = make<Person>();
    // The identifier is settled before the person joins the book, since uniqueIdFor looks for
    // records that already have it.
    person->setUniqueId(uniqueIdFor(card, source, book));
    if (const VCardProperty* n = card.first("N")) {
        auto parts = n->components();
        setText(*person, ABLastNameProperty, component(parts, 0));
        setText(*person, ABFirstNameProperty, component(parts, 1));
        setText(*person, ABMiddleNameProperty, component(parts, 2));
        setText(*person, ABTitleProperty, component(parts, 3));
        setText(*person, ABSuffixProperty, component(parts, 4));
    }
    if (const VCardProperty* org = card.first("ORG")) {
        auto parts = org->components();
        setText(*person, ABOrganizationProperty, component(parts, 0));
        setText(*person, ABDepartmentProperty, component(parts, 1));
    }
    // Either sign makes the card a company: its kind or X-ABSHOWAS. The result also decides
    // whether FN may stand in for a missing N, because a company's formatted name is not a first
    // name.
    bool company = kind == "org" || kind == "organization";
    if (const VCardProperty* showAs = card.first("X-ABSHOWAS")) company = company || equalsIgnoringCase(showAs->text(), "COMPANY");
    person->setValueForProperty(Number::withInt(company ? ABShowAsCompany : ABShowAsPerson).get(), ABPersonFlags);
    // A card with a formatted name only (no N) names the person by it.
    if (!card.first("N") && !company)
        if (const VCardProperty* fn = card.first("FN")) setText(*person, ABFirstNameProperty, fn->text());
    if (const VCardProperty* title = card.first("TITLE")) setText(*person, ABJobTitleProperty, title->text());
    // Read with text() and not list(), so several nicknames separated by commas stay together in
    // one string.
    if (const VCardProperty* nickname = card.first("NICKNAME")) setText(*person, ABNicknameProperty, nickname->text());
    if (const VCardProperty* note = card.first("NOTE")) setText(*person, ABNoteProperty, note->text());
    if (const VCardProperty* birthday = card.first("BDAY")) setText(*person, ABBirthdayProperty, birthday->text());

    // Each row gives the vCard name, the record property that receives the result, and the
    // function that turns one property into a value or nil.
    const std::tuple<const char*, const char*, Ref<Object> (*)(const VCardProperty&)> multiValues[] = {
        {"EMAIL", ABEmailProperty, textValue},
        {"TEL", ABPhoneProperty, phoneValue},
        {"URL", ABURLsProperty, textValue},
        {"ADR", ABAddressProperty, addressValue}};
    GroupLabels labels(card);
    for (const auto& [name, property, valueOf] : multiValues)
        if (auto values = multiValue(card, labels, name, valueOf))
            person->setValueForProperty(values.get(), property);
    if (auto* urls = dynamicCast<MultiValue>(person->valueForProperty(ABURLsProperty))) {
        // The home page is the URL labelled as such, or else the first one. Index 0 exists because
        // multiValue returns an object only after adding a value.
        Object* homePage = urls->valueForLabel(ABHomePageLabel);
        person->setValueForProperty(homePage ? homePage : urls->valueAtIndex(0), ABHomePageProperty);
    }
    setPhoto(card, source, *person, book);
    book.addPerson(person);
    for (const VCardProperty* categories : card.all("CATEGORIES")) {
        for (const std::string& category : categories->list()) {
            if (category.empty()) continue;
            // A group of that name already in the book is reused, whether it came from a card or
            // from an earlier category.
            Group* group = book.groupNamed(category);
            if (!group) {
                auto made = make<Group>();
                made->setName(category);
                made->setUniqueId(format("category:%@", category));
                book.addGroup(made);
                // A borrowed pointer: made goes out of scope here, so the addMember call below
                // relies on the book keeping the new group alive.
                group = made.get();
            }
            group->addMember(person.get());
        }
    }
}

} // namespace ns::vcard
