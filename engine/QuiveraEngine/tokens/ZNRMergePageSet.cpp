#include "QuiveraEngine/tokens/ZNRMergePageSet.h"

#include "QuiveraEngine/documents/ZNRDocument.h"
#include "QuiveraEngine/tokens/ZNRMergeToken.h"
#include "QVKBasicApplication/KLTPasteboardTypes.h"

#include "appkit/MutableAttributedString.h"
#include "foundation/runtime/ClassBuilder.h"

#include <array>

NS_DEFINE_CLASS(ZNRMergePageSet)

void ZNRMergePageSet::describeClass(ns::ClassBuilder<ZNRMergePageSet>& b) {
    NS_METHODS(b, document, record, valueForMergeToken);
    b.property("index", &ZNRMergePageSet::index);
    b.property("pageNumber", &ZNRMergePageSet::pageNumber, &ZNRMergePageSet::setPageNumber);
    b.property("numberOfPages", &ZNRMergePageSet::numberOfPages, &ZNRMergePageSet::setNumberOfPages);
    b.property("continuation", &ZNRMergePageSet::continuation, &ZNRMergePageSet::setContinuation);
}

ns::Ref<ZNRMergePageSet> ZNRMergePageSet::pageSet(ZNRDocument* document, std::size_t index, ns::Object* record) {
    auto set = ns::make<ZNRMergePageSet>();
    set->document_ = document;
    set->index_ = index;
    set->record_ = record;
    return set;
}

namespace {
struct CurrentPageSet {
    ns::Ref<ZNRMergePageSet> pageSet;
};
ns::AssociationKey<CurrentPageSet> currentPageSetKey;
} // namespace

ZNRMergePageSet* ZNRMergePageSet::currentPageSetForDocument(const ZNRDocument* document) {
    auto* current = document ? document->findAssociated(currentPageSetKey) : nullptr;
    return current ? current->pageSet.get() : nullptr;
}

void ZNRMergePageSet::setCurrentPageSetForDocument(ZNRDocument* document, ZNRMergePageSet* pageSet) {
    if (document)
        document->associated(currentPageSetKey).pageSet = pageSet;
}

void ZNRMergePageSet::setItemsForGroup(std::string group, Items items, bool byBreakGroup) {
    items_[{std::move(group), byBreakGroup}] = std::move(items);
}

const ZNRMergePageSet::Items* ZNRMergePageSet::itemsForGroup(std::string_view group, bool byBreakGroup) const {
    auto it = items_.find(std::pair<std::string, bool>{group, byBreakGroup});
    if (it == items_.end() && byBreakGroup) it = items_.find(std::pair<std::string, bool>{group, false});
    return it == items_.end() ? nullptr : &it->second;
}

ns::Ref<ZNRMergePageSet> ZNRMergePageSet::pageSetWithRecord(ns::Object* record) const {
    auto set = pageSet(document(), index_, record);
    set->pageNumber_ = pageNumber_;
    set->bound_ = bound_;
    set->keyTable_ = keyTable_;
    set->placed_ = placed_;
    set->items_ = items_;
    return set;
}

std::size_t ZNRMergePageSet::KeyTable::placeOfKey(std::string key) {
    if (std::size_t place = findKey(key); place != npos)
        return place;
    const std::string& kept = keys_.emplace_back(std::move(key));
    places_.emplace(kept, keys_.size() - 1);
    return keys_.size() - 1;
}

std::size_t ZNRMergePageSet::KeyTable::findKey(std::string_view key) const {
    auto it = places_.find(key);
    return it == places_.end() ? npos : it->second;
}

void ZNRMergePageSet::setKeyTable(std::shared_ptr<const KeyTable> table) {
    // Values bound by key before move to their places.
    placed_.assign(table ? table->size() : 0, nullptr);
    keyTable_ = std::move(table);
    for (auto it = bound_.begin(); keyTable_ && it != bound_.end();) {
        std::size_t place = keyTable_->findKey(it->first);
        if (place == KeyTable::npos) {
            ++it;
            continue;
        }
        placed_[place] = std::move(it->second);
        it = bound_.erase(it);
    }
}

ns::Object* ZNRMergePageSet::boundValueForKey(std::string_view key) const {
    if (keyTable_)
        if (std::size_t place = keyTable_->findKey(key); place != KeyTable::npos)
            return placed_[place].get();
    auto it = bound_.find(key);
    return it == bound_.end() ? nullptr : it->second.get();
}

void ZNRMergePageSet::setBoundValueForKey(ns::Object* value, std::string key) {
    if (keyTable_)
        if (std::size_t place = keyTable_->findKey(key); place != KeyTable::npos) {
            placed_[place] = value;
            return;
        }
    if (value)
        bound_[std::move(key)] = value;
    else
        bound_.erase(key);
}

void ZNRMergePageSet::forEachBoundValue(const std::function<void(std::string_view, ns::Object*)>& body) const {
    for (std::size_t place = 0; place < placed_.size(); ++place)
        if (placed_[place])
            body(keyTable_->keyAt(place), placed_[place].get());
    for (auto& [key, value] : bound_)
        body(key, value.get());
}

ns::Ref<ns::Object> ZNRMergePageSet::valueForMergeToken(const ZNRMergeToken* token) const {
    return token ? token->valueInPageSet(*this) : nullptr;
}

std::string ZNRMergePageSet::stringForMergeToken(const ZNRMergeToken* token) const {
    if (!token)
        return {};
    auto value = token->valueInPageSet(*this);
    return token->stringForValue(value.get());
}

namespace {

constexpr std::string_view pageSetTokenCharacter = "\xEF\xBF\xBC";

// How many copies of `pattern` make up `text` exactly (0 when none do).
std::size_t pageSetRepeats(std::string_view text, std::string_view pattern) {
    if (pattern.empty() || text.empty() || text.size() % pattern.size() != 0) return 0;
    for (std::size_t at = 0; at < text.size(); at += pattern.size())
        if (text.compare(at, pattern.size(), pattern) != 0) return 0;
    return text.size() / pattern.size();
}

// How many tokens a stretch of template text carrying `token` stands for: a
// token typed, inserted or pasted as its template is one token however many
// characters it has; equal tokens put side by side run together and are as
// many as their template repeats.
std::size_t pageSetTemplateTokens(std::string_view text, const ZNRMergeToken* token) {
    if (text.empty()) return 0;
    if (std::size_t copies = pageSetRepeats(text, token->formattedTemplateString())) return copies;
    if (std::size_t copies = pageSetRepeats(text, token->templateString())) return copies;
    return 1;
}

// How many values a stretch of text carrying `token` prints: one for each
// object-replacement character (a token as the engine stores it) and one for
// each token written out as its template.
std::size_t pageSetTokenValues(std::string_view text, const ZNRMergeToken* token) {
    std::size_t values = 0;
    for (std::size_t at = 0;;) {
        const std::size_t mark = text.find(pageSetTokenCharacter, at);
        values += pageSetTemplateTokens(text.substr(at, mark == std::string_view::npos ? std::string_view::npos : mark - at), token);
        if (mark == std::string_view::npos) return values;
        ++values;
        at = mark + pageSetTokenCharacter.size();
    }
}

ZNRMergeToken* pageSetTokenOfRun(const ns::AttributedString::Run& run) {
    return run.attributes ? ns::dynamicCast<ZNRMergeToken>(run.attributes->objectForKey(KLTMergeTokenAttributeName)) : nullptr;
}

// A text's runs as binding sees them, the same for every record: text kept as
// it is, or a stretch of one token with the attributes its values print in.
struct BindingPiece {
    ns::Ref<ns::AttributedString> plain;
    ns::Ref<ZNRMergeToken> token;
    ns::Ref<ns::Dictionary> attributes; // the stretch's start's, less the token
    std::string stretch;                // the stretch's characters
};

std::vector<BindingPiece> bindingPiecesOf(const ns::AttributedString* text) {
    std::vector<BindingPiece> pieces;
    const auto runs = text->attributeRuns();
    for (std::size_t i = 0; i < runs.size();) {
        const auto& run = runs[i];
        auto* token = pageSetTokenOfRun(run);
        if (!token) {
            pieces.push_back({text->attributedSubstringFromRange(run.range), nullptr, nullptr, {}});
            ++i;
            continue;
        }
        // A token's characters may fall into several runs (a font changed
        // over part of its template): the neighbours showing the same token
        // are one stretch, printed in the attributes of its start.
        std::size_t end = i + 1;
        while (end < runs.size() && pageSetTokenOfRun(runs[end]) &&
               (pageSetTokenOfRun(runs[end]) == token || pageSetTokenOfRun(runs[end])->isEqual(token)))
            ++end;
        const ns::Range last = runs[end - 1].range;
        const ns::Range stretch{run.range.location, last.location + last.length - run.range.location};
        auto attributes = ns::dynamicCast<ns::MutableDictionary>(run.attributes->mutableCopy());
        attributes->removeObjectForKey(KLTMergeTokenAttributeName);
        pieces.push_back({nullptr, ns::Ref<ZNRMergeToken>(token), ns::dynamicCast<ns::Dictionary>(attributes->copy()),
                          text->attributedSubstringFromRange(stretch)->string()});
        i = end;
    }
    return pieces;
}

// The pieces of the texts bound lately: a shape or cell draws the same text
// for every record, and working out its pieces anew was a fifth of binding.
// Only immutable texts are kept (by reference, so none is freed and another
// made in its place); an edited text is a new one.
class BindingPiecesCache {
public:
    const std::vector<BindingPiece>& piecesOf(const ns::AttributedString* text) {
        for (Entry& entry : entries_)
            if (entry.text.get() == text) return entry.pieces;
        Entry& entry = entries_[next_];
        next_ = (next_ + 1) % entries_.size();
        entry = {ns::Ref<ns::AttributedString>(const_cast<ns::AttributedString*>(text)), bindingPiecesOf(text)};
        return entry.pieces;
    }

private:
    struct Entry {
        ns::Ref<ns::AttributedString> text;
        std::vector<BindingPiece> pieces;
    };
    std::array<Entry, 32> entries_;
    std::size_t next_ = 0;
};

} // namespace

ns::Ref<ns::AttributedString> ZNRMergePageSet::attributedStringByBindingTokens(const ns::AttributedString* text) const {
    if (!text)
        return nullptr;
    static thread_local BindingPiecesCache cache;
    std::vector<BindingPiece> edited;
    const std::vector<BindingPiece>& pieces =
        ns::isa<ns::MutableAttributedString>(text) ? (edited = bindingPiecesOf(text)) : cache.piecesOf(text);
    auto result = ns::MutableAttributedString::with("");
    for (const BindingPiece& piece : pieces) {
        if (!piece.token) {
            result->appendAttributedString(piece.plain.get());
            continue;
        }
        auto value = ns::AttributedString::with(stringForMergeToken(piece.token.get()), piece.attributes.get());
        const std::size_t values = pageSetTokenValues(piece.stretch, piece.token.get());
        for (std::size_t n = 0; n < values; ++n)
            result->appendAttributedString(value.get());
    }
    return result;
}
