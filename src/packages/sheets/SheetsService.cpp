/*
 * Runs a query by fetching the feed's pages one after another and joining them into one feed.
 * ReadPages follows the next links; for each address FetchPage checks the answer and hands back
 * its body, and the parse function passed in turns that into a page. Each request is waited for,
 * so Query blocks its caller until the last page is in. A failure on any page throws SheetsError
 * and drops the pages read before it.
 */
#include "packages/sheets/SheetsService.h"

#include "packages/sheets/FeedParser.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace th::sheets {
namespace {

// Counts bytes of the raw body, before Excerpt squeezes the blanks, so the shown text can be
// shorter.
constexpr size_t kExcerptChars = 200;

// The unsigned char parameter matters: tolower is undefined for negative values, which bytes above
// 0x7f can be as plain char.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// Returns a view into the argument, which must outlive the result.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace((unsigned char)text.front()))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace((unsigned char)text.back()))
        text.remove_suffix(1);
    return text;
}

// "application/atom+xml; charset=UTF-8" -> "application/atom+xml".
std::string MediaType(std::string_view contentType) {
    // Without a semicolon, find gives npos and substr takes the whole text. Lower case is used
    // because media types ignore case.
    return Lower(Trim(contentType.substr(0, contentType.find(';'))));
}

// Sign-in pages sometimes come back labelled as something else, so the body is looked at too.
bool LooksLikeHtml(std::string_view body) {
    // The byte order mark goes first, since Trim does not count it as space and would stop in
    // front of it.
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    body = Trim(body);
    // XHTML may open with an XML declaration, so the test looks past it. A declaration that never
    // closes leaves nothing to test, and the answer is false.
    if (body.starts_with("<?xml")) {
        size_t end = body.find("?>");
        body = end == std::string_view::npos ? std::string_view() : Trim(body.substr(end + 2));
    }
    // 14 is the length of "<!doctype html", the longer of the two openings, so the rest of the
    // body is not copied.
    std::string start = Lower(body.substr(0, 14));
    return start.starts_with("<!doctype html") || start.starts_with("<html");
}

// The start of a short plain-text answer (the service explains a 400 in one line), on one line.
std::string Excerpt(std::string_view body) {
    std::string out;
    for (unsigned char c : body.substr(0, kExcerptChars)) {
        // Control characters become spaces and runs of spaces shrink to one, so "Bad\r\n id" is
        // shown as "Bad id".
        char shown = c < 0x20 || c == 0x7f ? ' ' : char(c);
        if (shown == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += shown;
    }
    while (!out.empty() && out.back() == ' ')
        out.pop_back();
    if (body.size() > kExcerptChars) out += "...";
    return out;
}

std::string Shown(const std::string& contentType) {
    return contentType.empty() ? "none" : "\"" + contentType + "\"";
}

// Returns the body only for status 200 with the Atom media type; every other outcome throws. The
// order of the checks decides which kind and message a caller sees.
std::string FetchPage(const std::string& applicationName, const SheetsServiceSettings& settings,
                      const std::string& address, const std::string& where) {
    // A copy, because the settings are shared by all requests and the header is added for this one
    // only.
    WebRequestSettings requestSettings = settings.request;
    requestSettings.headers.emplace_back("User-Agent", applicationName);
    auto request = WebRequest::Get(address, requestSettings);
    request->Wait();

    const std::string& type = request->contentType();
    std::string media = MediaType(type);
    // Worked out before the status check because both the Http and the NotAFeed messages depend on
    // it.
    bool html = media == "text/html" || media == "application/xhtml+xml" || LooksLikeHtml(request->text());
    switch (request->result()) {
    case WebResult::ConnectionError:
    // A request still in progress after Wait has no usable answer, so it is treated like a failed
    // connection.
    case WebResult::InProgress:
        throw SheetsError(SheetsErrorKind::Network, "Cannot read the " + where + ": " + request->error());
    case WebResult::DataProcessingError:
        throw SheetsError(SheetsErrorKind::NotAFeed,
                          "The " + where + " sent a body the client cannot take: " + request->error());
    case WebResult::ProtocolError:
    case WebResult::Success:
        break;
    }
    long code = request->responseCode();
    if (code != 200) {
        // Only a ProtocolError brings its own error text; for another result the message is made
        // from the code.
        std::string status = request->result() == WebResult::ProtocolError
                                 ? request->error()
                                 : "status " + std::to_string(code) + " instead of 200";
        std::string detail = html                      ? " (an HTML page)"
                             : request->text().empty() ? ""
                                                       : ": " + Excerpt(request->text());
        throw SheetsError(SheetsErrorKind::Http, "The " + where + " answered " + status + detail);
    }
    // Tested before the media type, so an HTML page labelled as Atom still gets the message with
    // the hint about publishing.
    if (html)
        throw SheetsError(SheetsErrorKind::NotAFeed,
                          "The " + where + " sent an HTML page (status 200, content type " + Shown(type) +
                              ") instead of an Atom feed; is the spreadsheet published "
                              "to the web?");
    if (media != "application/atom+xml")
        throw SheetsError(SheetsErrorKind::NotAFeed, "The " + where + " sent content type " + Shown(type) +
                                                         " instead of application/atom+xml");
    return request->text();
}

// Reads the first page and every page its next links lead to.
template <class Page, class Parse>
std::vector<Page> ReadPages(const std::string& applicationName, const SheetsServiceSettings& settings,
                            const std::string& first, const std::string& feedName, Parse parse) {
    std::vector<Page> pages;
    std::set<std::string> seen;
    for (std::string address = first; !address.empty(); address = pages.back().next) {
        // Catches circles: if page A leads to B and B back to A, the second visit to A throws
        // before it is fetched.
        if (!seen.insert(address).second)
            throw SheetsError(SheetsErrorKind::Format,
                              "The " + feedName + " at " + first +
                                  " is not a valid feed: its next links come back to " + address);
        // Stops a chain of ever new addresses, which the test above cannot catch. With maxPages 2,
        // a link to a third page throws before that page is requested.
        if (int(pages.size()) >= settings.maxPages)
            throw SheetsError(SheetsErrorKind::Format, "The " + feedName + " at " + first +
                                                           " has more pages than the limit of " +
                                                           std::to_string(settings.maxPages));
        std::string where = feedName + " at " + address;
        pages.push_back(parse(FetchPage(applicationName, settings, address, where), where));
    }
    return pages;
}

} // namespace

SheetsService::SheetsService(std::string applicationName, SheetsServiceSettings settings) {
    // At least one page must be allowed, or ReadPages would refuse even the first.
    settings.maxPages = std::max(settings.maxPages, 1);
    config_ = std::make_shared<const Config>(Config{std::move(applicationName), std::move(settings)});
}

WorksheetsFeed SheetsService::Query(const WorksheetsQuery& query) const {
    auto pages = ReadPages<WorksheetsPage>(config_->applicationName, config_->settings, query.address(),
                                           "worksheets feed", ParseWorksheetsPage);
    // The entries get a shared copy of the service rather than a pointer to this object, so they
    // do not depend on its lifetime. One copy serves all entries of the feed.
    auto self = std::make_shared<const SheetsService>(*this);
    std::vector<WorksheetEntry> entries;
    for (WorksheetsPage& page : pages)
        for (WorksheetItem& item : page.entries)
            entries.emplace_back(std::move(item.title), CellsQuery(std::move(item.cellsAddress)),
                                 item.rowCount, item.colCount, self);
    // Title and total come from the first page; those of later pages are ignored. The loop moved
    // strings out of the items only, so the page title is still intact.
    return WorksheetsFeed(query.address(), pages.front().title, std::move(entries),
                          pages.front().totalResults);
}

// Cells are joined page by page in the order received. A position listed twice stays in the result
// twice.
CellsFeed SheetsService::Query(const CellsQuery& query) const {
    auto pages = ReadPages<CellsPage>(config_->applicationName, config_->settings, query.address(),
                                      "cells feed", ParseCellsPage);
    std::vector<CellEntry> entries;
    for (CellsPage& page : pages)
        for (CellEntry& cell : page.entries)
            entries.push_back(std::move(cell));
    return CellsFeed(query.address(), std::move(entries), pages.front().totalResults);
}

} // namespace th::sheets
