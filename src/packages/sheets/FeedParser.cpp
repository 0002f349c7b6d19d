/*
 * Turns the bytes of one feed page into a WorksheetsPage or a CellsPage. Both parse functions
 * first build a Document, which parses the XML and refuses anything but an Atom feed, then walk
 * the root's direct children for entries. Elements are matched by namespace and local name, so the
 * prefixes a page uses do not matter. Errors are thrown as SheetsError from the helpers, so a
 * caller gets a whole page or none. Results are copied into strings and numbers, because the nodes
 * die with the Document.
 */
#include "packages/sheets/FeedParser.h"

#include "packages/sheets/SheetsError.h"

#include <pugixml.hpp>

#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

namespace th::sheets {
namespace {

// Namespace names are identifiers compared character by character, so even a trailing slash
// counts.
constexpr std::string_view kAtom = "http://www.w3.org/2005/Atom";
constexpr std::string_view kSheets = "http://schemas.google.com/spreadsheets/2006";
constexpr std::string_view kOpenSearchRss = "http://a9.com/-/spec/opensearchrss/1.0/";
constexpr std::string_view kOpenSearch = "http://a9.com/-/spec/opensearch/1.1/";
constexpr std::string_view kXml = "http://www.w3.org/XML/1998/namespace";
// A link's rel value, not a namespace; Link compares it whole.
constexpr std::string_view kCellsRel = "http://schemas.google.com/spreadsheets/2006#cellsfeed";

// "gs:cell" gives "cell". The view points into the parsed document and must not outlive it.
std::string_view LocalName(pugi::xml_node node) {
    std::string_view name = node.name();
    size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// pugixml keeps prefixes as written, so the namespace is found the way XML defines it: the
// nearest xmlns (or xmlns:prefix) declaration on the element or its ancestors.
std::string_view NamespaceOf(pugi::xml_node node) {
    std::string_view name = node.name();
    size_t colon = name.find(':');
    std::string prefix = colon == std::string_view::npos ? "" : std::string(name.substr(0, colon));
    // The XML standard binds this prefix without a declaration, so the search below could miss it.
    if (prefix == "xml") return kXml;
    std::string declaration = prefix.empty() ? "xmlns" : "xmlns:" + prefix;
    // The innermost declaration wins. The test is for the attribute's presence, not its text, so
    // xmlns="" ends the search with no namespace, as XML intends. The walk stops at the document
    // node, which is not an element.
    for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent())
        if (pugi::xml_attribute a = n.attribute(declaration.c_str())) return a.value();
    // A prefix nobody declares gives an empty namespace, which matches none of the constants
    // above.
    return {};
}

// The local name is compared first, so the walk up the ancestors is made only for likely matches.
bool Is(pugi::xml_node node, std::string_view ns, std::string_view local) {
    return node.type() == pugi::node_element && LocalName(node) == local && NamespaceOf(node) == ns;
}

// Looks at direct children only and returns the first match. With no match it returns a null node,
// which pugixml treats as having no children, so Text(Child(...)) is then an empty string.
pugi::xml_node Child(pugi::xml_node parent, std::string_view ns, std::string_view local) {
    for (pugi::xml_node c : parent.children())
        if (Is(c, ns, local)) return c;
    return {};
}

// The element's own text, CDATA included; pugixml has already decoded the entities.
std::string Text(pugi::xml_node node) {
    // Text may come in several pieces, for instance around a CDATA section: a<![CDATA[b]]>c gives
    // "abc". Text inside nested elements is left out.
    std::string out;
    for (pugi::xml_node c : node.children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

// Builds the "{namespace}name" form for error messages, or the bare name when there is no
// namespace.
std::string Qualified(pugi::xml_node node) {
    std::string_view ns = NamespaceOf(node);
    return (ns.empty() ? "" : "{" + std::string(ns) + "}") + std::string(LocalName(node));
}

// Decimal digits only (no sign, no spaces), within 32 bits.
std::optional<uint32_t> Decimal(std::string_view text) {
    // "007" passes as 7, while "", "+3" and "3 " are refused. "4294967296" passes this test but is
    // refused below as out of range.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    uint32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Being noreturn, it lets callers go on after a failed check without a return of their own.
[[noreturn]] void FormatError(const std::string& where, const std::string& what) {
    throw SheetsError(SheetsErrorKind::Format, "The " + where + " is not a valid feed: " + what);
}

bool IsAbsoluteWebAddress(std::string_view href) {
    auto startsWith = [&](std::string_view scheme) {
        if (href.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower((unsigned char)href[i]) != scheme[i]) return false;
        return true;
    };
    return startsWith("https://") || startsWith("http://");
}

// Uses the first Atom link with this rel and returns an empty string if there is none; callers
// read that as the last page or as a missing cells link. A matching link with an empty href
// throws, since it is not absolute.
std::string Link(pugi::xml_node parent, std::string_view rel, const std::string& where) {
    for (pugi::xml_node c : parent.children()) {
        if (!Is(c, kAtom, "link") || rel != c.attribute("rel").value()) continue;
        std::string href = c.attribute("href").value();
        // Links are followed as given; a relative or non-web one is not something the feeds send.
        if (!IsAbsoluteWebAddress(href))
            FormatError(where, "the " + std::string(rel) + " link \"" + href +
                                   "\" is not an absolute http(s) address");
        return href;
    }
    return {};
}

// The total is optional information, so unlike the sizes and positions a malformed one does not
// throw. It is passed over, the other OpenSearch namespace is tried, and -1 is the last resort.
int64_t TotalResults(pugi::xml_node feed) {
    for (std::string_view ns : {kOpenSearchRss, kOpenSearch})
        if (pugi::xml_node n = Child(feed, ns, "totalResults")) {
            uint32_t total = 0;
            std::string text = Text(n);
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), total);
            if (error == std::errc() && end == text.data() + text.size()) return total;
        }
    return -1;
}

// Owns the parsed tree and guarantees, once constructed, that its root is an Atom feed without a
// DOCTYPE. Nodes are only handles into doc_, so they are usable only while this object lives.
class Document {
public:
    Document(std::string_view body, const std::string& where) {
        // Whitespace-only text is kept: a cell holding only spaces is a value, not an empty
        // cell. The DOCTYPE is kept as a node so that it can be refused below.
        constexpr unsigned kFlags = pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype;
        // load_buffer parses a copy of its own, so the body need not outlive this call.
        pugi::xml_parse_result parsed =
            doc_.load_buffer(body.data(), body.size(), kFlags, pugi::encoding_auto);
        if (!parsed)
            FormatError(where, std::string("the XML is not well-formed (") + parsed.description() +
                                   " at byte " + std::to_string(parsed.offset) + ")");
        feed_ = doc_.document_element();
        // Comes before the DOCTYPE test, so a well-formed HTML page with a DOCTYPE is reported as
        // NotAFeed and not as Format.
        if (!Is(feed_, kAtom, "feed"))
            throw SheetsError(SheetsErrorKind::NotAFeed,
                              "The " + where + " is not an Atom feed: its root element is " +
                                  (feed_ ? Qualified(feed_) : std::string("missing")) + ", not {" +
                                  std::string(kAtom) + "}feed");
        // The parser does not read document type declarations, so an entity one declares
        // would reach the game as its raw "&name;" text. The service never sends one.
        for (pugi::xml_node node : doc_.children())
            if (node.type() == pugi::node_doctype)
                FormatError(where,
                            "it has a document type declaration (<!DOCTYPE ...>), which feeds do not carry");
    }
    pugi::xml_node feed() const { return feed_; }

private:
    pugi::xml_document doc_;
    pugi::xml_node feed_;
};

// A missing element counts as size 0, but one that is present with empty or malformed text throws.
// The sheet name serves only the message.
uint32_t SizeValue(pugi::xml_node entry, std::string_view local, const std::string& where,
                   const std::string& sheet) {
    pugi::xml_node n = Child(entry, kSheets, local);
    if (!n) return 0;
    std::string text = Text(n);
    auto value = Decimal(text);
    if (!value)
        FormatError(where, "worksheet \"" + sheet + "\" has gs:" + std::string(local) + " \"" + text +
                               "\", not a decimal number");
    return *value;
}

// A missing attribute reads as empty text, which Decimal refuses. Zero is refused too, because
// positions start at 1.
uint32_t Position(pugi::xml_node cell, const char* attribute, const std::string& where,
                  const std::string& title) {
    pugi::xml_attribute a = cell.attribute(attribute);
    std::string text = a.value();
    auto value = Decimal(text);
    if (!a || !value || *value == 0)
        FormatError(where, "cell " + title + " has " + attribute + " \"" + text +
                               "\", not a decimal number from 1" + (a ? "" : " (the attribute is missing)"));
    return *value;
}

} // namespace

// A single bad worksheet entry makes the whole page fail.
WorksheetsPage ParseWorksheetsPage(std::string_view body, const std::string& where) {
    Document doc(body, where);
    WorksheetsPage page;
    page.title = Text(Child(doc.feed(), kAtom, "title"));
    page.totalResults = TotalResults(doc.feed());
    page.next = Link(doc.feed(), "next", where);
    for (pugi::xml_node entry : doc.feed().children()) {
        // The feed's own title and links are siblings of the entries and are skipped here.
        if (!Is(entry, kAtom, "entry")) continue;
        WorksheetItem item;
        // The name comes from title: content changed form between versions of the service.
        item.title = Text(Child(entry, kAtom, "title"));
        item.cellsAddress = Link(entry, kCellsRel, where);
        if (item.cellsAddress.empty())
            FormatError(where, "worksheet \"" + item.title + "\" has no cellsfeed link");
        item.rowCount = SizeValue(entry, "rowCount", where, item.title);
        item.colCount = SizeValue(entry, "colCount", where, item.title);
        page.entries.push_back(std::move(item));
    }
    return page;
}

// Entries keep the order of the page; nothing is sorted or merged by position.
CellsPage ParseCellsPage(std::string_view body, const std::string& where) {
    Document doc(body, where);
    CellsPage page;
    page.totalResults = TotalResults(doc.feed());
    page.next = Link(doc.feed(), "next", where);
    for (pugi::xml_node entry : doc.feed().children()) {
        if (!Is(entry, kAtom, "entry")) continue;
        std::string title = Text(Child(entry, kAtom, "title"));
        pugi::xml_node cell = Child(entry, kSheets, "cell");
        // Positions come only from gs:cell, never from the title, so an entry without one
        // cannot be placed.
        if (!cell) FormatError(where, "cell entry \"" + title + "\" has no gs:cell element");
        uint32_t row = Position(cell, "row", where, title);
        uint32_t column = Position(cell, "col", where, title);
        // The title is moved only here, after its last use in an error message. A cell without
        // text is stored with an empty value.
        page.entries.emplace_back(row, column, Text(cell), std::move(title));
    }
    return page;
}

} // namespace th::sheets
