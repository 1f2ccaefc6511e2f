// Matching style sheet rules to the elements of a file, before the reader walks it.
#include <algorithm>
#include <map>
#include <unordered_map>

#include "svg_colour.h"
#include "svg_css.h"
#include "svg_number.h"

namespace rvhost::svg {

namespace {

QString fromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Whether the white-space separated list holds `word`.
bool hasWord(std::string_view list, std::string_view word) {
    // Whole words are compared, so "b" is not found in "ab c". An empty word is never found, since
    // end > pos is required.
    size_t pos = 0;
    while (pos < list.size()) {
        skipSpaces(list, pos);
        size_t end = pos;
        while (end < list.size() && !isSvgSpace(list[end]))
            ++end;
        if (end > pos && list.substr(pos, end - pos) == word)
            return true;
        pos = end;
    }
    return false;
}

bool attributeMatches(const AttributeTest& t, const XmlNode& node) {
    // Null means the element lacks the attribute, and then no operator holds, not even Equals with
    // an empty value.
    const std::string_view* a = node.attribute(t.name);
    if (a == nullptr)
        return false;
    const std::string_view v = *a, w = t.value;
    switch (t.op) {
    case AttributeTest::Op::Exists:
        return true;
    case AttributeTest::Op::Equals:
        return v == w;
    case AttributeTest::Op::Includes:
        return !w.empty() && w.find_first_of(" \t\r\n\f") == std::string_view::npos &&
               hasWord(v, w);
    case AttributeTest::Op::DashMatch:
        // The size test comes first so that v[w.size()] exists: "en" matches "en" and "en-GB" but
        // not "end".
        return v == w ||
               (v.size() > w.size() && v.compare(0, w.size(), w) == 0 && v[w.size()] == '-');
    case AttributeTest::Op::Prefix:
        // An empty value would be a prefix, suffix and substring of any text; CSS has it match
        // nothing, hence the same guard in these three cases.
        return !w.empty() && v.compare(0, w.size(), w) == 0;
    case AttributeTest::Op::Suffix:
        return !w.empty() && v.size() >= w.size() &&
               v.compare(v.size() - w.size(), w.size(), w) == 0;
    case AttributeTest::Op::Substring:
        return !w.empty() && v.find(w) != std::string_view::npos;
    }
    return false;
}

// Whether the element's language is `want` or one of its dialects ("de" for "de-CH").
bool languageMatches(const std::string_view* lang, std::string_view want) {
    if (lang == nullptr || lang->size() < want.size())
        return false;
    // What follows the wanted part must be the end or a '-', so "de" takes "DE-ch", as case does
    // not count, but not "den".
    return equalsNoCase(std::string_view(*lang).substr(0, want.size()), want) &&
           (lang->size() == want.size() || (*lang)[want.size()] == '-');
}

// The element's own language, or its parent's.
const std::string_view* languageOf(const XmlNode& node, const std::string_view* parent) {
    // xml:lang goes before plain lang. An attribute of the element's own wins even when its value
    // is empty, so it also ends the inheritance.
    if (const std::string_view* own = node.attribute(Ns::Xml, "lang"))
        return own;
    if (const std::string_view* own = node.attribute("lang"))
        return own;
    return parent;
}

bool placeMatches(const PlaceTest& t, const SiblingPlace& place) {
    const bool ofType = t.among == PlaceTest::Among::SameType;
    // Signed 64-bit values, so the subtractions below can go negative without wrapping.
    const int64_t count = ofType ? place.typeCount : place.count;
    const int64_t from = ofType ? place.typePosition : place.position;
    // From the end, the last of 5 becomes 5 + 1 - 5 = 1.
    const int64_t p = t.fromEnd ? count + 1 - from : from;
    // Must come first, since the code below divides by a.
    if (t.a == 0)
        return p == t.b;
    // Solves p = a * n + b for n. For 2n+1 at place 3, steps is 2 and n is 1, a match. For -n+3,
    // place 2 gives -1 / -1 = 1, a match, and place 4 gives 1 / -1 = -1, none.
    const int64_t steps = p - t.b;
    return steps % t.a == 0 && steps / t.a >= 0;
}

bool isLink(const XmlNode& n) {
    return n.is(Ns::Svg, "a") &&
           (n.attribute(Ns::XLink, "href") != nullptr || n.attribute("href") != nullptr);
}

// Each part that fails ends the test. The callers count one step per compound; the nested calls
// for negations add none.
bool compoundMatches(const Compound& c, const ChainLink& link) {
    const XmlNode& n = *link.node;
    // children holds text runs as well, so an element with text in it is not :empty.
    if (c.never || (c.root && !link.root) || (c.empty && !n.children.empty()) ||
        (c.link && !isLink(n)))
        return false;
    if (!std::all_of(c.places.begin(), c.places.end(),
                     [&](const PlaceTest& t) { return placeMatches(t, link.place); }))
        return false;
    // Negated compounds are tested on the same link. One with never set fails, so :not(:hover)
    // holds for an element.
    if (std::any_of(c.negations.begin(), c.negations.end(),
                    [&](const Compound& neg) { return compoundMatches(neg, link); }))
        return false;
    if (!c.languages.empty() &&
        std::none_of(c.languages.begin(), c.languages.end(),
                     [&](const std::string& want) { return languageMatches(link.lang, want); }))
        return false;
    // Type names compare with case and in the SVG namespace; an element of another namespace can
    // match only a compound without a type.
    if (!c.type.empty() && !(n.ns == Ns::Svg && n.name == c.type))
        return false;
    // Looked up once, and only if the compound has ids. Two different ids in one compound cannot
    // both hold, as the element's single value must equal each.
    const std::string_view* id = c.ids.empty() ? nullptr : n.attribute("id");
    for (const std::string& want : c.ids)
        if (id == nullptr || *id != want)
            return false;
    const std::string_view* classes = c.classes.empty() ? nullptr : n.attribute("class");
    for (const std::string& want : c.classes)
        if (classes == nullptr || !hasWord(*classes, want))
            return false;
    return std::all_of(c.attributes.begin(), c.attributes.end(),
                       [&](const AttributeTest& t) { return attributeMatches(t, n); });
}

// The place of each element child of `parent` among the others (by child index; text runs get
// none of their own).
std::vector<SiblingPlace> siblingPlaces(const XmlNode& parent) {
    const auto& children = parent.children;
    // As long as children, text runs included, so a child index works directly; the entry of a
    // text run keeps its defaults.
    std::vector<SiblingPlace> places(children.size());
    std::unordered_map<std::string_view, uint32_t> ofType;
    uint32_t count = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->isText())
            continue;
        places[i].position = ++count;
        places[i].typePosition = ++ofType[children[i]->name];
    }
    // The totals are known only after the first pass. For text, rect, circle, rect the last rect
    // gets position 3 of 3 and type position 2 of 2.
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i]->isText())
            continue;
        places[i].count = count;
        places[i].typeCount = ofType[children[i]->name];
    }
    return places;
}

// A selector's place in the sheets.
struct SelectorRef {
    uint32_t rule = 0;
    uint32_t selector = 0;
};

// The rule index doubles as the order in the sheets, which decides between equal specificities.
struct Match {
    uint32_t specificity = 0;
    uint32_t rule = 0;
};

// The rules of a file, filed under what their selectors' last compound needs.
class RuleIndex {
  public:
    // Takes back() of each selector's compounds, so none may be empty. The rules are held by
    // reference and must outlive the index unchanged.
    explicit RuleIndex(const std::vector<CssRule>& rules) : rules_(rules) {
        for (uint32_t r = 0; r < rules.size(); ++r)
            for (uint32_t s = 0; s < rules[r].selectors.size(); ++s)
                file(rules[r].selectors[s].compounds.back(), {r, s});
    }

    // The rules that match the element at the end of the chain, in cascade order. False when
    // the step budget ran out.
    bool match(const std::vector<ChainLink>& chain, int64_t& steps, int64_t maxSteps,
               std::vector<Match>& out) const {
        // The caller's buffer, reused from element to element; after a false result its contents
        // are incomplete.
        out.clear();
        const XmlNode& n = *chain.back().node;
        const auto consider = [&](const std::vector<SelectorRef>& refs) {
            for (const SelectorRef& ref : refs) {
                const Selector& sel = rules_[ref.rule].selectors[ref.selector];
                // Once the budget is spent the remaining candidates are passed by untested.
                if (steps <= maxSteps && selectorMatches(sel, chain, steps, maxSteps))
                    out.push_back({sel.specificity, ref.rule});
            }
        };
        // A selector can match only if it is filed under the element's id, one of its classes or
        // its type, or in universal_, so the other rules need no test.
        if (const std::string_view* id = n.attribute("id"))
            consider(lookup(byId_, *id));
        if (const std::string_view* classes = n.attribute("class"))
            forEachClass(*classes, [&](std::string_view c) { consider(lookup(byClass_, c)); });
        if (n.ns == Ns::Svg)
            consider(lookup(byType_, n.name));
        consider(universal_);
        // A rule that matches through several of its selectors counts with the most specific.
        std::sort(out.begin(), out.end(), [](const Match& a, const Match& b) {
            // Say rule 0 matches with specificities 1 and 5 and rule 1 with 1. This order puts the
            // 5 first for rule 0, unique drops its 1, and the sort by specificity then places rule
            // 1 before rule 0.
            return a.rule != b.rule ? a.rule < b.rule : a.specificity > b.specificity;
        });
        out.erase(std::unique(out.begin(), out.end(),
                              [](const Match& a, const Match& b) { return a.rule == b.rule; }),
                  out.end());
        // Has to be stable: equal specificities keep the rule order made above, so the later rule
        // stays later.
        std::stable_sort(out.begin(), out.end(), [](const Match& a, const Match& b) {
            return a.specificity < b.specificity;
        });
        return steps <= maxSteps;
    }

  private:
    using Map = std::unordered_map<std::string, std::vector<SelectorRef>>;

    // Files the selector under one thing its last compound cannot match without, so it sits in at
    // most one list. An id comes first, as it usually narrows the elements most.
    void file(const Compound& last, SelectorRef ref) {
        // Such a compound matches no element, so leaving it out saves testing it on each.
        if (last.never)
            return;
        if (!last.ids.empty())
            byId_[last.ids.front()].push_back(ref);
        else if (!last.classes.empty())
            byClass_[last.classes.front()].push_back(ref);
        else if (!last.type.empty())
            byType_[last.type].push_back(ref);
        else
            universal_.push_back(ref);
    }

    // The shared empty list lets a miss return a reference just as a hit does.
    const std::vector<SelectorRef>& lookup(const Map& map, std::string_view key) const {
        static const std::vector<SelectorRef> none;
        const auto it = map.find(std::string(key));
        return it == map.end() ? none : it->second;
    }

    // Each distinct class of the list once.
    template <typename F> static void forEachClass(std::string_view list, F f) {
        // Without this, "a b a" would test the rules filed under a twice and spend steps on both.
        std::vector<std::string_view> seen;
        size_t pos = 0;
        while (pos < list.size()) {
            skipSpaces(list, pos);
            size_t end = pos;
            while (end < list.size() && !isSvgSpace(list[end]))
                ++end;
            const std::string_view c = list.substr(pos, end - pos);
            if (!c.empty() && std::find(seen.begin(), seen.end(), c) == seen.end()) {
                seen.push_back(c);
                f(c);
            }
            pos = end;
        }
    }

    const std::vector<CssRule>& rules_;
    Map byId_, byClass_, byType_;
    std::vector<SelectorRef> universal_;
};

bool isCss(const std::string_view* type) {
    if (type == nullptr)
        return true;
    // Parameters are cut off, so "text/css; charset=utf-8" is CSS. Without a ';' find gives npos
    // and substr takes the whole text.
    const std::string_view t = trimmed(std::string_view(*type).substr(0, type->find(';')));
    return t.empty() || equalsNoCase(t, "text/css");
}

std::string textOf(const XmlNode& node) {
    std::string out;
    for (const auto& c : node.children)
        if (c->isText())
            out += c->text;
    return out;
}

// The style sheets and classes of the file, in document order.
KeptStyling collect(const XmlNode& root, const CssLimits& limits, std::vector<CssRule>& rules,
                    Notes& notes, CssImports* imports) {
    KeptStyling kept;
    // An explicit stack in place of recursion, so a deep tree does not use up the call stack here.
    std::vector<const XmlNode*> todo{&root};
    qint64 index = 0;
    while (!todo.empty()) {
        const XmlNode& n = *todo.back();
        todo.pop_back();
        // Numbers the elements in document order with the root as 0. Text runs are never pushed
        // and so get no number.
        const qint64 element = index++;
        if (const std::string_view* classes = n.attribute("class")) {
            const std::string_view* id = n.attribute("id");
            kept.classes.append(
                {fromUtf8(*classes), id != nullptr ? fromUtf8(*id) : QString(), element, n.line});
        }
        if (n.is(Ns::Svg, "style")) {
            const std::string_view* type = n.attribute("type");
            const std::string_view* media = n.attribute("media");
            const std::string text = textOf(n);
            // Kept with its text unchanged whatever its type, before it is decided whether to
            // parse it.
            kept.sheets.append({fromUtf8(text), type != nullptr ? fromUtf8(*type) : QString(),
                                media != nullptr ? fromUtf8(*media) : QString(), element});
            // rules grows from sheet to sheet, so a rule's index gives its order over the whole
            // document.
            if (isCss(type))
                parseStyleSheet(text, limits, rules, notes, imports);
            else
                notes.add(
                    QStringLiteral("style sheets of type %1 (left out)").arg(fromUtf8(*type)));
        }
        // Pushed last to first, so the first child is popped next; the order of the rules and the
        // element numbers depend on it.
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it)
            if (!(*it)->isText())
                todo.push_back(it->get());
    }
    return kept;
}

// Whether a compound, or one it negates, tests the element's place among its siblings.
bool testsPlaces(const Compound& c) {
    return !c.places.empty() || std::any_of(c.negations.begin(), c.negations.end(),
                                            [](const Compound& n) { return testsPlaces(n); });
}

// Looks beyond the last compound, since a selector may test the place of an ancestor or a sibling
// too.
bool testsPlaces(const CssRule& rule) {
    return std::any_of(rule.selectors.begin(), rule.selectors.end(), [](const Selector& sel) {
        return std::any_of(sel.compounds.begin(), sel.compounds.end(),
                           [](const Compound& c) { return testsPlaces(c); });
    });
}

class Matcher {
  public:
    // Keeps references to the rules, limits and notes, which must outlive the matcher.
    Matcher(const std::vector<CssRule>& rules, const CssLimits& limits, Notes& notes)
        : rules_(rules), index_(rules), limits_(limits), notes_(notes),
          places_(std::any_of(rules.begin(), rules.end(),
                              [](const CssRule& r) { return testsPlaces(r); })) {}

    // The node (the chain's last) and every element below it, depth first; the chain grows and
    // shrinks with the walk.
    void walk(XmlNode& node, std::vector<ChainLink>& chain) {
        if (!attach(node, chain))
            return;
        // Worked out only when a rule tests an element's place among its siblings.
        const std::vector<SiblingPlace> places =
            places_ ? siblingPlaces(node) : std::vector<SiblingPlace>();
        for (size_t i = 0; i < node.children.size(); ++i) {
            XmlNode* c = node.children[i].get();
            if (c->isText())
                continue;
            // When no rule tests places the link gets a default place, which no test then reads.
            // The language comes from the parent's link, still the last one at this point.
            chain.push_back(
                {c, places_ ? places[i] : SiblingPlace{}, i, languageOf(*c, chain.back().lang)});
            walk(*c, chain);
            // Popped before the test below, so the chain is balanced on either way out.
            chain.pop_back();
            // Leaves the loop on each level, so no further element is tried and the note in attach
            // is added once.
            if (exhausted_)
                return;
        }
    }

  private:
    bool attach(XmlNode& node, const std::vector<ChainLink>& chain) {
        if (!index_.match(chain, steps_, limits_.maxMatchSteps, matches_)) {
            exhausted_ = true;
            notes_.add(
                QStringLiteral("style sheets too costly to match in full (the rest left out)"));
            return false;
        }
        // Elements of other namespaces are matched, and spend steps, but keep no rules; they stay
        // in the chain for the elements below them.
        if (node.ns != Ns::Svg)
            return true;
        // Replaces the earlier list. The entries share the rules' blocks, which therefore outlive
        // the rule list of applyStyleSheets.
        node.ownExtras().sheetRules.clear();
        node.ownExtras().sheetRules.reserve(matches_.size());
        for (const Match& m : matches_)
            node.ownExtras().sheetRules.push_back(rules_[m.rule].block);
        return true;
    }

    const std::vector<CssRule>& rules_;
    RuleIndex index_;
    const CssLimits& limits_;
    Notes& notes_;
    bool places_; // some rule tests places (testsPlaces)
    // Not reset between elements, as the limit is for the whole walk.
    int64_t steps_ = 0;
    bool exhausted_ = false;
    std::vector<Match> matches_;
};

// Selectors with sibling combinators: every way is tried, right to left, until one holds or the
// step budget is spent.
class SiblingMatcher {
  public:
    SiblingMatcher(const Selector& selector, const std::vector<ChainLink>& chain, int64_t& steps,
                   int64_t maxSteps)
        : selector_(selector), chain_(chain), steps_(steps), maxSteps_(maxSteps) {}

    // An element: its place in the chain (its own, or for a sibling of a chain element, that
    // element's) and itself.
    struct Element {
        // A sibling is not in the chain itself, but shares the depth of the chain element beside
        // it, so chain_[depth - 1] is the parent of both.
        size_t depth = 0;
        ChainLink link;
    };

    // Whether compounds 0 to k can be placed with compound k on e. The nearest ancestor may be the
    // wrong one here: for "a + g rect", an inner g that is a first child fails, while an outer g
    // right after an a still matches.
    bool matches(size_t k, const Element& e) {
        // Past the limit each further call fails at once, so the pending loops run out without
        // testing. The caller tells this from a mismatch by the step count.
        if (++steps_ > maxSteps_ || !compoundMatches(selector_.compounds[k], e.link))
            return false;
        if (k == 0)
            return true;
        switch (selector_.combinators[k - 1]) {
        case Combinator::Child:
            return e.depth > 0 && matches(k - 1, {e.depth - 1, chain_[e.depth - 1]});
        case Combinator::Descendant:
            for (size_t d = e.depth; d-- > 0;)
                if (matches(k - 1, {d, chain_[d]}))
                    return true;
            return false;
        case Combinator::Adjacent:
        case Combinator::Sibling:
            break;
        }
        if (e.depth == 0)
            return false; // the root has no siblings
        const XmlNode& parent = *chain_[e.depth - 1].node;
        const std::vector<SiblingPlace>& places = placesOf(e.depth - 1, parent);
        // Runs back from the child just before e. The index counts text runs, which are skipped,
        // so text between two elements does not part them.
        for (size_t i = e.link.index; i-- > 0;) {
            const XmlNode* s = parent.children[i].get();
            if (s->isText())
                continue;
            if (matches(k - 1, {e.depth, {s, places[i], i, languageOf(*s, parentLang(e))}}))
                return true;
            // '+' stops at the nearest element before, while '~' goes on to earlier ones.
            if (selector_.combinators[k - 1] == Combinator::Adjacent)
                return false;
        }
        return false;
    }

  private:
    const std::string_view* parentLang(const Element& e) const {
        return e.depth > 0 ? chain_[e.depth - 1].lang : nullptr;
    }

    // The places of the children of the chain's element at `depth`, worked out once.
    const std::vector<SiblingPlace>& placesOf(size_t depth, const XmlNode& parent) {
        // The chain is fixed while this matcher lives, so a depth stands for one parent. Recursion
        // can add entries while a caller still holds a reference to an earlier list; the map of
        // pointers keeps that list in place.
        auto& places = places_[depth];
        if (!places) {
            places = std::make_unique<std::vector<SiblingPlace>>(siblingPlaces(parent));
            // Building the list visits each child, so it is charged to the budget as well.
            steps_ += int64_t(parent.children.size());
        }
        return *places;
    }

    const Selector& selector_;
    const std::vector<ChainLink>& chain_;
    int64_t& steps_;
    int64_t maxSteps_;
    std::map<size_t, std::unique_ptr<std::vector<SiblingPlace>>> places_;
};

} // namespace

bool selectorMatches(const Selector& selector, const std::vector<ChainLink>& chain, int64_t& steps,
                     int64_t maxSteps) {
    // Sibling combinators need backtracking, which the search further down does not do. Both the
    // selector and the chain must have an entry, as their sizes less 1 are used.
    const bool siblings =
        std::any_of(selector.combinators.begin(), selector.combinators.end(), [](Combinator c) {
            return c == Combinator::Adjacent || c == Combinator::Sibling;
        });
    if (siblings)
        return SiblingMatcher(selector, chain, steps, maxSteps)
            .matches(selector.compounds.size() - 1, {chain.size() - 1, chain.back()});
    // Runs of compounds joined by '>' are tested as a piece; between the runs, the nearest
    // ancestor where a run holds is the best choice, so no other needs to be tried.
    const auto& compounds = selector.compounds;
    int64_t end = int64_t(chain.size()) - 1; // where the current run may end, at most
    bool anchored = true;                    // the last run ends at the element itself
    // Traced for "g > a rect" on svg, g, a, g, rect: rect holds at 4, so end is 3. The run "g > a"
    // fails at 3, holds with a at 2 and g at 1, and no run is left, so the selector matches.
    for (int64_t last = int64_t(compounds.size()) - 1; last >= 0;) {
        int64_t first = last;
        while (first > 0 && selector.combinators[size_t(first - 1)] == Combinator::Child)
            --first;
        const int64_t length = last - first + 1;
        int64_t found = -1;
        // The lower bound keeps p - k from going below 0; a run longer than the ancestors left
        // finds no place.
        for (int64_t p = end; p >= length - 1 && found < 0; --p) {
            bool ok = true;
            for (int64_t k = 0; k < length && ok; ++k) {
                // Counted but not compared with maxSteps here; RuleIndex::match checks the total
                // afterwards.
                ++steps;
                ok = compoundMatches(compounds[size_t(last - k)], chain[size_t(p - k)]);
            }
            if (ok)
                found = p;
            // The rightmost run must end at the element itself, so it gets a single try.
            if (anchored)
                break;
        }
        if (found < 0)
            return false;
        // The run covers found - length + 1 to found, so the next one must end above that.
        end = found - length;
        anchored = false;
        last = first - 1;
    }
    return true;
}

KeptStyling applyStyleSheets(XmlNode& root, Notes& notes, const CssLimits& limits,
                             CssImports* imports) {
    std::vector<CssRule> rules;
    // Collected in full before matching, since a style element late in the file also applies to
    // elements before it, and the matcher needs a list that no longer grows.
    KeptStyling kept = collect(root, limits, rules, notes, imports);
    if (rules.empty())
        return kept;
    Matcher matcher(rules, limits, notes);
    // The root has no parent: it gets the default place, no inherited language and the root flag,
    // which walk sets on no other link.
    std::vector<ChainLink> chain{{&root, {}, 0, languageOf(root, nullptr), true}};
    matcher.walk(root, chain);
    return kept;
}

} // namespace rvhost::svg
